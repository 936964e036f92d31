/*
 * Reads a file through a buffer and hands it out as lines. ReadString takes bytes by way of Peek,
 * which calls Fill when the buffer is used up; a read error ends the data as the end of the file
 * does, but also sets the failure flag.
 */
#include "platform/text_mode_reader.h"

namespace pellora {
namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

bool TextModeReader::Open(const std::string& path) {
  m_fd = OpenRegularFile(path, &m_length);
  m_buffer.clear();
  m_next = 0;
  m_position = 0;
  m_failed = false;
  m_eof = false;
  return static_cast<bool>(m_fd);
}

bool TextModeReader::Fill() {
  if (m_eof || m_failed || !m_fd) return false;
  m_buffer.erase(0, m_next);
  m_next = 0;
  std::size_t old = m_buffer.size();
  m_buffer.resize(old + kChunk);
  std::int64_t got = ReadFull(m_fd.Get(), m_buffer.data() + old, kChunk);
  if (got < 0) {
    m_failed = true;
    got = 0;
  }
  m_buffer.resize(old + static_cast<std::size_t>(got));
  if (got == 0) m_eof = true;
  return got > 0;
}

int TextModeReader::Peek() {
  if (m_next >= m_buffer.size() && !Fill()) return -1;
  return static_cast<unsigned char>(m_buffer[m_next]);
}

bool TextModeReader::ReadString(std::string& line, std::size_t maxBytes) {
  line.clear();
  while (line.size() < maxBytes) {
    int c = Peek();
    if (c < 0) break;
    ++m_next;
    ++m_position;
    if (c == '\r') {
      // This look ahead may refill the buffer, so a CR LF split between two chunks is still
      // joined.
      if (Peek() == '\n') {
        ++m_next;
        // The dropped CR counts too: "ab" with CR LF yields a line of 3 bytes but moves the
        // position by 4.
        ++m_position;
        c = '\n';
      }
    }
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

}  // namespace pellora
