#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "document/file_buf.h"
#include "document/memory_budget.h"
#include "document/special_bytes.h"
#include "document/text_loader.h"
#include "platform/file_io.h"
#include "platform/memory_headroom.h"
#include "platform/usable_cores.h"

namespace pellora {
namespace {

constexpr std::size_t kReadBlock = 256 * 1024;
constexpr std::size_t kTextProbe = 999;

bool IsBinaryControl(unsigned char c) {
  return c < 0x20 && c != 9 && c != 10 && c != 13 && c != 26 && c != 28;
}

// The least the lines of a file can take: a text keeps at least one byte of
// every CR LF pair, binary records every byte and a 16-byte node for each.
std::uint64_t LeastLineBytes(std::int64_t length, bool text) {
  std::uint64_t n = static_cast<std::uint64_t>(length);
  return text ? n / 2 : n + n / kBinaryRecordBytes * 16;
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

// Loads bytes [begin, end) of a text file into lines, never beyond end
// whatever was appended since. onBlock hears the file position after every
// block read.
template <typename OnBlock>
LoadFailure ReadTextSegment(int fd, std::int64_t begin, std::int64_t end, CLStringList& lines,
                            int tabSize, bool* crlf, OnBlock onBlock) {
  std::unique_ptr<char[]> buffer(new char[kReadBlock]);
  TextLoader loader(lines, tabSize);
  std::size_t carry = 0;
  for (std::int64_t position = begin; position < end || carry;) {
    std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kReadBlock - carry), end - position));
    std::int64_t got = want ? ReadOnceAt(fd, buffer.get() + carry, want, position) : 0;
    if (got < 0) return LoadFailure::kUnreadable;
    position += got;
    bool atEnd = got == 0 || position >= end;
    std::size_t n = carry + static_cast<std::size_t>(got);
    std::size_t consumed = 0;
    if (!loader.Feed(buffer.get(), n, atEnd, &consumed)) return LoadFailure::kNoMemory;
    carry = n - consumed;
    std::memmove(buffer.get(), buffer.get() + consumed, carry);
    onBlock(position);
    if (atEnd) break;
  }
  *crlf = loader.FirstLineCrLf();
  return loader.Finish() ? LoadFailure::kNone : LoadFailure::kNoMemory;
}

}  // namespace

std::size_t LineAllowance(std::size_t cap) {
  std::size_t room = MemoryHeadroom();
  if (room != SIZE_MAX) room -= room / 8;
  return cap ? std::min(cap, room) : room;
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

bool CFileBuf::Load(const std::string& name, int tabSize, bool multitask) {
  m_lines.RemoveAll();
  UpdateCount();
  ResetCursor();
  m_nTabSize = tabSize;
  m_bMultitask = multitask;
  m_szFileName.clear();
  m_bCrLf = false;
  m_nLoadError = 0;
  std::int64_t length = 0;
  errno = 0;
  UniqueFd fd = OpenRegularFile(name, &length);
  if (!fd) {
    // A name that opened and proved no ordinary file leaves errno alone.
    m_nLoadError = errno != 0 ? errno : kNotRegularFile;
    return false;
  }
  m_lFileLength = length;
  if (length == 0) return false;
  ::posix_fadvise(fd.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  m_bIsText = IsTextFile(fd.Get());
  LoadFailure failure = ReadLines(fd.Get());
  // A read on another thread leaves this one's errno unset.
  if (failure == LoadFailure::kUnreadable) m_nLoadError = errno != 0 ? errno : EIO;
  if (failure != LoadFailure::kNone) {
    m_lines.RemoveAll();  // no half file, and its memory back before the message
    UpdateCount();
    Meter(0);
    if (failure == LoadFailure::kNoMemory) m_services.prompts->Tell(std::string(kNoMemoryMessage));
    return false;
  }
  UpdateCount();
  m_szFileName = name;
  return true;
}

// Lines take up to 17 times the bytes of their file (a file of line feeds),
// so their memory is charged as it is allocated, a region at a time, and a
// load that would take too much fails before the machine runs out. A file
// that cannot fit even at the least is refused before a byte is read.
LoadFailure CFileBuf::ReadLines(int fd) {
  std::size_t allowance = LineAllowance(m_memoryLimit);
  if (LeastLineBytes(m_lFileLength, m_bIsText) > allowance) return LoadFailure::kNoMemory;
  MemoryBudget budget(allowance);
  m_lines.SetBudget(&budget);
  LoadFailure failure = m_bIsText ? ReadTextLines(fd, budget) : ReadBinaryRecords(fd);
  m_lines.SetBudget(nullptr);
  return failure;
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

LoadFailure CFileBuf::ReadTextLines(int fd, MemoryBudget& budget) {
  LoadMeter meter(*m_pMeter, m_lFileLength);
  std::vector<std::int64_t> bounds = SplitAtLineStarts(fd, m_lFileLength);
  LoadFailure failure;
  bool crlf = false;
  if (bounds.size() == 2) {
    failure =
        ReadTextSegment(fd, 0, m_lFileLength, m_lines, m_nTabSize, &crlf, [&](std::int64_t at) {
          meter.Text(at);
          if (m_bMultitask) Yield();
        });
  } else {
    failure = ReadTextParallel(fd, bounds, meter, budget, &crlf);
  }
  if (failure != LoadFailure::kNone) return failure;
  m_bCrLf = crlf;
  meter.Done();
  return LoadFailure::kNone;
}

// Each segment loads into a list of its own on its own thread; the lists are
// then renumbered in parallel and spliced in order.
LoadFailure CFileBuf::ReadTextParallel(int fd, const std::vector<std::int64_t>& bounds,
                                       LoadMeter& meter, MemoryBudget& budget, bool* crlf) {
  const std::size_t parts = bounds.size() - 1;
  std::vector<std::unique_ptr<CLStringList>> lists;
  for (std::size_t k = 0; k < parts; ++k) {
    lists.push_back(std::make_unique<CLStringList>(1000));
    lists.back()->SetBudget(&budget);
  }
  std::atomic<std::int64_t> done{0};
  std::atomic<std::size_t> finished{0};
  std::vector<LoadFailure> failures(parts, LoadFailure::kNone);
  bool firstCrLf = false;
  auto work = [&](std::size_t k) {
    std::int64_t last = bounds[k];
    bool segmentCrLf = false;
    failures[k] = ReadTextSegment(fd, bounds[k], bounds[k + 1], *lists[k], m_nTabSize, &segmentCrLf,
                                  [&](std::int64_t at) {
                                    done += at - last;
                                    last = at;
                                  });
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
  for (LoadFailure failure : failures)
    if (failure != LoadFailure::kNone) return failure;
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
    if (!m_lines.AppendList(*list)) return LoadFailure::kNoMemory;
  *crlf = firstCrLf;
  return LoadFailure::kNone;
}

LoadFailure CFileBuf::ReadBinaryRecords(int fd) {
  constexpr std::size_t kBlock = kBinaryRecordBytes * 4096;
  std::unique_ptr<char[]> buffer(new char[kBlock]);
  LoadMeter meter(*m_pMeter, m_lFileLength);
  // Never past the length at open: a file fed while it loads would else be
  // read for as long as it grows.
  for (std::int64_t position = 0; position < m_lFileLength;) {
    std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kBlock), m_lFileLength - position));
    std::int64_t got = ReadFull(fd, buffer.get(), want);
    if (got < 0) return LoadFailure::kUnreadable;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got); at += kBinaryRecordBytes) {
      std::size_t k = std::min(kBinaryRecordBytes, static_cast<std::size_t>(got) - at);
      char* dst = m_lines.ReserveTail(k);
      if (!dst) return LoadFailure::kNoMemory;
      std::memcpy(dst, buffer.get() + at, k);
      BlankControlBytes(dst, k);
      if (!m_lines.CommitTail(k)) return LoadFailure::kNoMemory;
      position += static_cast<std::int64_t>(k);
      meter.Binary(position);
    }
    if (m_bMultitask) Yield();
    if (static_cast<std::size_t>(got) < want) break;  // it shrank
  }
  meter.Done();
  return LoadFailure::kNone;
}

}  // namespace pellora
