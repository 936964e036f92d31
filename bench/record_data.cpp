/*
 * Generates a reproducible text file of numbered records and counts what it writes.
 * WriteRecordFile fills a chunk in memory through FillRecord and writes it in one call; one
 * generator state runs through all the records, so their order matters as much as the seed.
 */
#include "record_data.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace pellora::bench {
namespace {

constexpr std::size_t kLine = kRecordBytes + 1;
constexpr std::size_t kChunkRecords = 8192;

// Upper-case letters, digits and blanks: what fixed-field data looks like.
char FieldByte(std::uint64_t* state) {
  static constexpr char kBytes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789      ";
  *state = *state * 6364136223846793005ULL + 1442695040888963407ULL;
  // The low bits of such a generator repeat quickly, so higher ones are used; the -1 leaves out
  // the terminating null.
  return kBytes[(*state >> 33) % (sizeof kBytes - 1)];
}

// True when the record holds the key.
bool FillRecord(char* line, std::int64_t index, std::uint64_t* state) {
  // Ten digits and a null, which the first filler byte overwrites.
  std::snprintf(line, 11, "%010lld", static_cast<long long>(index));
  for (std::size_t i = 10; i < kRecordBytes; ++i) line[i] = FieldByte(state);
  // Indexes 9, 19, 29 and so on are marked.
  bool marked = index % kRecordMarkEvery == kRecordMarkEvery - 1;
  std::memcpy(line + kRecordKeyColumn - 1, marked ? kRecordKey : "abcde", 5);
  line[kRecordBytes] = '\n';
  return marked;
}

}  // namespace

bool WriteRecordFile(const std::string& path, std::uint64_t bytes, std::uint64_t seed,
                     RecordStats* stats) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return false;
  std::unique_ptr<char[]> chunk(new char[kLine * kChunkRecords]);
  std::uint64_t state = seed;
  *stats = {};
  while (stats->bytes < bytes) {
    std::size_t n = 0;
    // Stops at whole records: a request for 100 bytes gives two, 162 bytes.
    for (; n < kChunkRecords && stats->bytes + n * kLine < bytes; ++n)
      stats->marked += FillRecord(chunk.get() + n * kLine,
                                  stats->records + static_cast<std::int64_t>(n), &state);
    if (std::fwrite(chunk.get(), kLine, n, file.get()) != n) return false;
    stats->records += static_cast<std::int64_t>(n);
    stats->bytes += n * kLine;
  }
  // Closing flushes the last buffered bytes, so its result counts too; release keeps the deleter
  // from closing twice.
  return std::fclose(file.release()) == 0;
}

}  // namespace pellora::bench
