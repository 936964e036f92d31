#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/file_buf.h"
#include "document/special_bytes.h"
#include "document/text_loader.h"
#include "platform/bulk_memory.h"
#include "platform/file_io.h"

namespace pellora {
namespace {

constexpr std::size_t kReadBlock = 256 * 1024;
constexpr std::size_t kTextProbe = 999;

bool IsBinaryControl(unsigned char c) {
  return c < 0x20 && c != 9 && c != 10 && c != 13 && c != 26 && c != 28;
}

// The meter shows 5, 15, 25 ... while a text loads.
class LoadMeter {
 public:
  LoadMeter(IStatusMeter& meter, std::int64_t length) : m_meter(meter), m_length(length) {
    m_meter.SetPercent(0);
  }
  void Text(std::int64_t position) {
    if (Percent(position) > m_shown) {
      m_meter.SetPercent(m_shown + 5);
      m_shown += 10;
    }
  }
  void Binary(std::int64_t position) {
    if (Percent(position) > m_shown) {
      m_shown += 5;
      m_meter.SetPercent(m_shown);
    }
  }
  void Done() {
    m_meter.SetPercent(100);
    m_meter.SetPercent(0);
  }

 private:
  int Percent(std::int64_t position) const {
    return static_cast<int>(std::min<std::int64_t>(position * 100 / m_length, 100));
  }
  IStatusMeter& m_meter;
  std::int64_t m_length;
  int m_shown = 0;
};

}  // namespace

bool CFileBuf::Load(const std::string& name, int tabSize, bool multitask) {
  m_lines.RemoveAll();
  UpdateCount();
  ResetCursor();
  m_nTabSize = tabSize;
  m_bMultitask = multitask;
  m_szFileName.clear();
  m_bCrLf = false;
  std::int64_t length = 0;
  UniqueFd fd = OpenRegularFile(name, &length);
  if (!fd) return false;
  m_lFileLength = length;
  if (length == 0) return false;
  // Refuse what cannot fit rather than let the system run out of memory.
  if (static_cast<std::uint64_t>(length) > AvailableMemory()) return false;
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  m_bIsText = IsTextFile(fd.Get());
  bool ok = m_bIsText ? ReadTextLines(fd.Get()) : ReadBinaryRecords(fd.Get());
  if (!ok) {
    m_lines.RemoveAll();
    UpdateCount();
    return false;
  }
  UpdateCount();
  m_szFileName = name;
  return true;
}

bool CFileBuf::IsTextFile(int fd) {
  m_bIsText = true;
  // 999 bytes as the text-mode stream delivers them, a CR LF pair being one.
  char probe[2 * kTextProbe];
  ssize_t n = ::pread(fd, probe, sizeof probe, 0);
  std::size_t seen = 0;
  for (ssize_t i = 0; i < n && seen < kTextProbe; ++i, ++seen) {
    if (probe[i] == '\r' && i + 1 < n && probe[i + 1] == '\n') ++i;
    if (IsBinaryControl(static_cast<unsigned char>(probe[i]))) m_bIsText = false;
  }
  return m_bIsText;
}

bool CFileBuf::ReadTextLines(int fd) {
  std::unique_ptr<char[]> buffer(new char[kReadBlock]);
  LoadMeter meter(*m_pMeter, m_lFileLength);
  TextLoader loader(m_lines, m_nTabSize);
  std::size_t carry = 0;
  std::int64_t position = 0;
  for (bool atEnd = false; !atEnd;) {
    std::size_t want = kReadBlock - carry;
    std::int64_t got = ReadFull(fd, buffer.get() + carry, want);
    if (got < 0) return false;
    position += got;
    atEnd = static_cast<std::size_t>(got) < want;
    std::size_t n = carry + static_cast<std::size_t>(got);
    std::size_t consumed = 0;
    if (!loader.Feed(buffer.get(), n, atEnd, &consumed)) return false;
    carry = n - consumed;
    std::memmove(buffer.get(), buffer.get() + consumed, carry);
    meter.Text(position);
    if (m_bMultitask) Yield();
  }
  if (!loader.Finish()) return false;
  m_bCrLf = loader.FirstLineCrLf();
  meter.Done();
  return true;
}

bool CFileBuf::ReadBinaryRecords(int fd) {
  constexpr std::size_t kBlock = kBinaryRecordBytes * 4096;
  std::unique_ptr<char[]> buffer(new char[kBlock]);
  LoadMeter meter(*m_pMeter, m_lFileLength);
  std::int64_t position = 0;
  for (bool atEnd = false; !atEnd;) {
    std::int64_t got = ReadFull(fd, buffer.get(), kBlock);
    if (got < 0) return false;
    atEnd = static_cast<std::size_t>(got) < kBlock;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += kBinaryRecordBytes) {
      std::size_t k = std::min(kBinaryRecordBytes, static_cast<std::size_t>(got) - at);
      char* dst = m_lines.ReserveTail(k);
      if (!dst) return false;
      std::memcpy(dst, buffer.get() + at, k);
      BlankControlBytes(dst, k);
      if (!m_lines.CommitTail(k)) return false;
      position += static_cast<std::int64_t>(k);
      meter.Binary(position);
    }
    if (m_bMultitask) Yield();
  }
  meter.Done();
  return true;
}

}  // namespace pellora
