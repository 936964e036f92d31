#include <algorithm>
#include <cstdint>
#include <cstring>

#include "document/block_writer.h"
#include "document/file_buf.h"
#include "platform/atomic_file.h"
#include "platform/bulk_memory.h"
#include "platform/file_io.h"

namespace pellora {
namespace {

// The input streams through a window of this size: files far larger than
// memory translate too, and the window stays warm in the cache.
constexpr std::size_t kWindow = std::size_t{4} << 20;

// A bulk region that frees itself.
class BulkRegion {
 public:
  BulkRegion() = default;
  BulkRegion(const BulkRegion&) = delete;
  BulkRegion& operator=(const BulkRegion&) = delete;
  ~BulkRegion() { FreeBulk(m_data, m_size); }

  bool Allocate(std::size_t n) {
    m_size = n;
    m_data = static_cast<char*>(AllocateBulk(n));
    return m_data != nullptr;
  }
  char* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }

 private:
  char* m_data = nullptr;
  std::size_t m_size = 0;
};

// Translates the input window by window, at most length bytes of it: a file
// fed while it is read (a log) ends where it ended at the start. A window
// decides its bytes only up to the longest old string before its end, so no
// replacement is cut at a seam. Full output blocks are written on another
// thread meanwhile.
template <class Progress>
TranslateStatus TranslateStream(int fd, std::uint64_t length, const TranslationDispatch& table,
                                AtomicFileWriter& out, long* count, Progress progress) {
  const std::size_t lookahead = table.LongestOld();
  BulkRegion window;
  if (!window.Allocate(kWindow + lookahead)) return TranslateStatus::kNoMemory;
  BlockWriter writer(out, kTranslateBlockBytes + table.Slack());
  if (!writer.Ready()) return TranslateStatus::kNoMemory;
  std::size_t kept = 0;
  std::uint64_t done = 0;
  std::uint64_t unread = length;
  for (bool atEnd = false; !atEnd;) {
    std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(window.Size() - kept, unread));
    std::int64_t got = ReadFull(fd, window.Data() + kept, want);
    if (got < 0) return TranslateStatus::kReadFailed;
    unread -= static_cast<std::uint64_t>(got);
    atEnd = static_cast<std::size_t>(got) < want || unread == 0;
    const std::size_t n = kept + static_cast<std::size_t>(got);
    const std::size_t limit = atEnd ? n : n - std::min(n, lookahead);
    std::size_t consumed = 0;
    while (consumed < limit) {
      char* block = writer.Next();
      if (!block) return TranslateStatus::kWriteFailed;
      std::size_t written = 0;
      consumed += table.RunUpTo(window.Data() + consumed, n - consumed, limit - consumed, block,
                                kTranslateBlockBytes, &written, count);
      writer.Submit(written);
      progress(done + consumed);
    }
    done += consumed;
    kept = n - consumed;
    std::memmove(window.Data(), window.Data() + consumed, kept);
  }
  return writer.Finish() ? TranslateStatus::kOk : TranslateStatus::kWriteFailed;
}

long Refuse(TranslateStatus* status, TranslateStatus why) {
  if (status) *status = why;
  return 0;
}

TranslateStatus OutputStatus(WriteStatus written) {
  switch (written) {
    case WriteStatus::kOk:
      return TranslateStatus::kOk;
    case WriteStatus::kReadOnly:
      return TranslateStatus::kOutputReadOnly;
    case WriteStatus::kCannotCreate:
      return TranslateStatus::kOutputCreateFailed;
    case WriteStatus::kFailed:
      break;
    case WriteStatus::kPartlyWritten:
      return TranslateStatus::kOutputPartlyWritten;
  }
  return TranslateStatus::kWriteFailed;
}

}  // namespace

long CFileBuf::Translate(const std::string& in, const std::string& out,
                         std::vector<TransEntry>& table, TranslateStatus* status,
                         std::string* recovery) {
  std::int64_t length = 0;
  UniqueFd input = OpenRegularFile(in, &length);
  if (!input) return Refuse(status, TranslateStatus::kInputOpenFailed);
  // A link to the input, hard or symbolic, counts as the input itself.
  FileIdentity source{}, target{};
  bool replacing = GetFileIdentity(out, &target);
  if (replacing && GetFileIdentity(input.Get(), &source) && source == target)
    return Refuse(status, TranslateStatus::kSameFile);
  // The output replaces its target only once it is whole; a read-only one never.
  AtomicFileWriter writer;
  if (WriteStatus opened = writer.Open(out); opened != WriteStatus::kOk)
    return Refuse(status, OutputStatus(opened));
  Yield();
  Meter(5);

  long count = 0;
  int shown = 0;
  const std::uint64_t total = static_cast<std::uint64_t>(std::max<std::int64_t>(length, 1));
  auto progress = [this, &shown, total](std::uint64_t consumed) {
    int percent = static_cast<int>(std::min<std::uint64_t>(consumed * 100 / total, 100));
    if (percent > shown) {
      shown = percent + 5;
      Meter(std::min(percent + 5, 100));
    }
    Yield();
  };
  TranslateStatus result =
      TranslateStream(input.Get(), static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0)),
                      TranslationDispatch(table), writer, &count, progress);
  // A file the user had must reach the disk before it is replaced; a new
  // output can be made again from the input, so it is spared the sync.
  if (result == TranslateStatus::kOk) {
    WriteResult written = writer.Commit(/*durable=*/replacing);
    result = OutputStatus(written.status);
    if (recovery) *recovery = written.recovery;
  }
  if (result != TranslateStatus::kOk) {
    Meter(0);
    return Refuse(status, result);
  }
  Meter(100);
  Yield();
  Meter(0);
  if (status) *status = TranslateStatus::kOk;
  return count;
}

}  // namespace pellora
