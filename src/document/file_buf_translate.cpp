#include <algorithm>
#include <cstdint>
#include <limits>

#include "document/file_buf.h"
#include "platform/atomic_file.h"
#include "platform/bulk_memory.h"
#include "platform/file_io.h"

namespace pellora {
namespace {

// The input is read in pieces of this size, with a yield between them.
constexpr std::size_t kReadPiece = std::size_t{64} << 20;

// A bulk region that frees itself.
class BulkRegion {
 public:
  BulkRegion() = default;
  BulkRegion(const BulkRegion&) = delete;
  BulkRegion& operator=(const BulkRegion&) = delete;
  ~BulkRegion() { FreeBulk(m_data, m_size); }

  // An empty region needs no memory.
  bool Allocate(std::size_t n) {
    m_size = n;
    m_data = n == 0 ? nullptr : static_cast<char*>(AllocateBulk(n));
    return n == 0 || m_data != nullptr;
  }
  char* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }

 private:
  char* m_data = nullptr;
  std::size_t m_size = 0;
};

bool FitsInMemory(std::int64_t length) {
  auto n = static_cast<std::uint64_t>(length);
  return n <= std::numeric_limits<std::size_t>::max() && n <= AvailableMemory();
}

template <class Yield>
bool ReadWhole(int fd, const BulkRegion& region, Yield yield) {
  for (std::size_t done = 0; done < region.Size();) {
    std::size_t piece = std::min(kReadPiece, region.Size() - done);
    if (ReadFull(fd, region.Data() + done, piece) != static_cast<std::int64_t>(piece)) return false;
    done += piece;
    yield();
  }
  return true;
}

template <class Progress>
TranslateStatus WriteTranslated(const TranslationDispatch& table, const BulkRegion& input,
                                AtomicFileWriter& writer, long* count, Progress progress) {
  BulkRegion block;
  if (!block.Allocate(kTranslateBlockBytes + table.Slack())) return TranslateStatus::kNoMemory;
  for (std::size_t consumed = 0; consumed < input.Size();) {
    std::size_t written = 0;
    consumed += table.Run(input.Data() + consumed, input.Size() - consumed, block.Data(),
                          kTranslateBlockBytes, &written, count);
    if (!writer.Write(block.Data(), written)) return TranslateStatus::kWriteFailed;
    progress(consumed, input.Size());
  }
  return TranslateStatus::kOk;
}

long Refuse(TranslateStatus* status, TranslateStatus why) {
  if (status) *status = why;
  return 0;
}

}  // namespace

long CFileBuf::Translate(const std::string& in, const std::string& out,
                         std::vector<TransEntry>& table, TranslateStatus* status) {
  std::int64_t length = 0;
  UniqueFd input = OpenRegularFile(in, &length);
  if (!input) return Refuse(status, TranslateStatus::kInputOpenFailed);
  // A link to the input, hard or symbolic, counts as the input itself.
  FileIdentity source{}, target{};
  bool replacing = GetFileIdentity(out, &target);
  if (replacing && GetFileIdentity(input.Get(), &source) && source == target)
    return Refuse(status, TranslateStatus::kSameFile);
  // The output replaces its target only once it is whole.
  AtomicFileWriter writer;
  if (!writer.Open(out)) return Refuse(status, TranslateStatus::kOutputCreateFailed);
  Yield();
  BulkRegion whole;
  if (!FitsInMemory(length) || !whole.Allocate(static_cast<std::size_t>(length)))
    return Refuse(status, TranslateStatus::kNoMemory);
  Meter(5);

  long count = 0;
  int shown = 0;
  auto progress = [this, &shown](std::size_t consumed, std::size_t total) {
    int percent = static_cast<int>(std::uint64_t{consumed} * 100 / total);
    if (percent > shown) {
      shown = percent + 5;
      Meter(std::min(percent + 5, 100));
    }
    Yield();
  };
  TranslateStatus result = TranslateStatus::kReadFailed;
  if (ReadWhole(input.Get(), whole, [this] { Yield(); }))
    result = WriteTranslated(TranslationDispatch(table), whole, writer, &count, progress);
  // A file the user had must reach the disk before it is replaced; a new
  // output can be made again from the input, so it is spared the sync.
  if (result == TranslateStatus::kOk && !writer.Commit(/*durable=*/replacing))
    result = TranslateStatus::kWriteFailed;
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
