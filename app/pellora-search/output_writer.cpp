#include "output_writer.h"

#include <cerrno>

#include "platform/file_io.h"

namespace pellora {
namespace {

// Large enough that a long listing takes few system calls.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

void OutputWriter::Write(std::string_view bytes) {
  if (m_error != 0) return;
  m_buffer.append(bytes);
  if (m_buffer.size() >= kBufferBytes) Drain();
}

bool OutputWriter::Flush() {
  if (m_error == 0) Drain();
  return m_error == 0;
}

void OutputWriter::Drain() {
  if (!m_buffer.empty() && !WriteFull(m_fd, m_buffer.data(), m_buffer.size()))
    m_error = errno != 0 ? errno : EIO;
  m_buffer.clear();
}

}  // namespace pellora
