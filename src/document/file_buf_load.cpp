#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "document/file_buf.h"
#include "document/special_bytes.h"
#include "document/text_loader.h"
#include "platform/bulk_memory.h"
#include "platform/file_io.h"
#include "platform/usable_cores.h"

namespace pellora {
namespace {

constexpr std::size_t kReadBlock = 256 * 1024;
constexpr std::size_t kTextProbe = 999;

bool IsBinaryControl(unsigned char c) {
  return c < 0x20 && c != 9 && c != 10 && c != 13 && c != 26 && c != 28;
}

constexpr std::int64_t kMinSegment = 8 << 20;
constexpr std::size_t kMaxWorkers = 8;

// Segment bounds for a parallel load: each segment after the first begins just
// behind a line feed, so that every segment starts a line. Two bounds mean one
// segment.
std::vector<std::int64_t> SplitAtLineStarts(int fd, std::int64_t length) {
  std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(UsableCores()), kMaxWorkers);
  workers = std::min<std::size_t>(workers, static_cast<std::size_t>(length / kMinSegment) + 1);
  std::vector<std::int64_t> bounds{0};
  char probe[64 * 1024];
  for (std::size_t k = 1; k < workers; ++k) {
    std::int64_t at = std::max(
        length * static_cast<std::int64_t>(k) / static_cast<std::int64_t>(workers), bounds.back());
    std::int64_t limit =
        length * static_cast<std::int64_t>(k + 1) / static_cast<std::int64_t>(workers);
    for (std::int64_t found = -1; found < 0 && at < limit;) {
      ssize_t n = ::pread(fd, probe, sizeof probe, at);
      if (n <= 0) break;
      if (const void* lf = std::memchr(probe, '\n', static_cast<std::size_t>(n))) {
        found = at + (static_cast<const char*>(lf) - probe) + 1;
        if (found < length && found > bounds.back()) bounds.push_back(found);
      }
      at += n;
    }
  }
  bounds.push_back(length);
  return bounds;
}

// Loads bytes [begin, end) of a text file into lines; onBlock hears the file
// position after every block read.
template <typename OnBlock>
bool ReadTextSegment(int fd, std::int64_t begin, std::int64_t end, CLStringList& lines, int tabSize,
                     bool* crlf, OnBlock onBlock) {
  std::unique_ptr<char[]> buffer(new char[kReadBlock]);
  TextLoader loader(lines, tabSize);
  std::size_t carry = 0;
  for (std::int64_t position = begin; position < end || carry;) {
    std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kReadBlock - carry), end - position));
    ssize_t got = want ? ::pread(fd, buffer.get() + carry, want, position) : 0;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    position += got;
    bool atEnd = got == 0 || position >= end;
    std::size_t n = carry + static_cast<std::size_t>(got);
    std::size_t consumed = 0;
    if (!loader.Feed(buffer.get(), n, atEnd, &consumed)) return false;
    carry = n - consumed;
    std::memmove(buffer.get(), buffer.get() + consumed, carry);
    onBlock(position);
    if (atEnd) break;
  }
  *crlf = loader.FirstLineCrLf();
  return loader.Finish();
}

}  // namespace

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
  LoadMeter meter(*m_pMeter, m_lFileLength);
  std::vector<std::int64_t> bounds = SplitAtLineStarts(fd, m_lFileLength);
  bool ok;
  bool crlf = false;
  if (bounds.size() == 2) {
    ok = ReadTextSegment(fd, 0, m_lFileLength, m_lines, m_nTabSize, &crlf, [&](std::int64_t at) {
      meter.Text(at);
      if (m_bMultitask) Yield();
    });
  } else {
    ok = ReadTextParallel(fd, bounds, meter, &crlf);
  }
  if (!ok) return false;
  m_bCrLf = crlf;
  meter.Done();
  return true;
}

// Each segment loads into a list of its own on its own thread; the lists are
// then renumbered in parallel and spliced in order.
bool CFileBuf::ReadTextParallel(int fd, const std::vector<std::int64_t>& bounds, LoadMeter& meter,
                                bool* crlf) {
  const std::size_t parts = bounds.size() - 1;
  std::vector<std::unique_ptr<CLStringList>> lists;
  for (std::size_t k = 0; k < parts; ++k) lists.push_back(std::make_unique<CLStringList>(1000));
  std::atomic<std::int64_t> done{0};
  std::atomic<std::size_t> finished{0};
  std::atomic<bool> failed{false};
  bool firstCrLf = false;
  auto work = [&](std::size_t k) {
    std::int64_t last = bounds[k];
    bool segmentCrLf = false;
    if (!ReadTextSegment(fd, bounds[k], bounds[k + 1], *lists[k], m_nTabSize, &segmentCrLf,
                         [&](std::int64_t at) {
                           done += at - last;
                           last = at;
                         }))
      failed = true;
    if (k == 0) firstCrLf = segmentCrLf;
    ++finished;
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t k = 0; k < parts; ++k) {
      try {
        workers.emplace_back(work, k);
      } catch (const std::system_error&) {
        work(k);  // no thread to be had: this one loads here
      }
    }
    // The calling thread keeps the meter and, with Multitask, the window going.
    while (finished < parts) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      meter.Text(done);
      if (m_bMultitask) Yield();
    }
  }
  if (failed) return false;
  std::vector<std::jthread> rebase;
  std::size_t blocks = 0, regions = 0;
  for (std::size_t k = 0; k < parts; ++k) {
    try {
      rebase.emplace_back(
          [&lists, k, blocks, regions] { lists[k]->RebaseForAppend(blocks, regions); });
    } catch (const std::system_error&) {
      // AppendList renumbers a list that was not made ready beforehand.
    }
    blocks += lists[k]->GetBlockCount();
    regions += lists[k]->GetRegionCount();
  }
  rebase.clear();
  for (auto& list : lists)
    if (!m_lines.AppendList(*list)) return false;
  *crlf = firstCrLf;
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
