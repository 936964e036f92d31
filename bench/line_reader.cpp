/*
 * Splits a file into lines by searching one buffer for line feeds and handing out views into it,
 * without copying a line. Next calls Fill when the unread bytes hold no line feed; Fill moves and
 * may reallocate them, which is why earlier views stop being valid. Fill records the end or an
 * error in flags that Next acts on.
 */
#include "line_reader.h"

#include <fcntl.h>

#include <cstring>

namespace pellora::bench {
namespace {
constexpr std::size_t kBufferBytes = 4u << 20;
}  // namespace

LineReader::LineReader(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), m_buffer(kBufferBytes, '\0') {}

// Keeps the unread rest at the front and reads behind it, growing the buffer
// only for a line longer than it.
void LineReader::Fill() {
  std::size_t rest = m_end - m_begin;
  std::memmove(m_buffer.data(), m_buffer.data() + m_begin, rest);
  m_begin = 0;
  m_end = rest;
  // Without room behind the rest, the read would ask for 0 bytes and its result would pass for the
  // end of the file.
  if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
  std::int64_t n = ReadOnce(m_fd.Get(), m_buffer.data() + m_end, m_buffer.size() - m_end);
  if (n < 0) m_failed = true;
  if (n <= 0) m_eof = true;
  if (n > 0) m_end += static_cast<std::size_t>(n);
}

bool LineReader::Next(std::string_view* line) {
  if (!m_fd || m_failed) return false;
  std::size_t searched = m_begin;
  for (;;) {
    const char* base = m_buffer.data();
    const void* lf = std::memchr(base + searched, '\n', m_end - searched);
    if (lf) {
      std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      *line = std::string_view(base + m_begin, at - m_begin);
      m_begin = at + 1;
      return true;
    }
    if (m_eof) {
      if (m_begin == m_end) return false;
      *line = std::string_view(base + m_begin, m_end - m_begin);
      m_begin = m_end;
      return true;
    }
    std::size_t scanned = m_end - m_begin;
    Fill();
    // The bytes already searched are now at the front, so only new ones are looked at.
    searched = m_begin + scanned;
    if (m_failed) return false;
  }
}

}  // namespace pellora::bench
