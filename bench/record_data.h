#pragma once

#include <cstdint>
#include <string>

namespace pellora::bench {

inline constexpr int kRecordBytes = 80;  // the line feed not counted
// Every kRecordMarkEvery-th record holds kRecordKey at kRecordKeyColumn (1-based);
// the others hold it in lower case there, which Match Case tells apart.
inline constexpr const char* kRecordKey = "ABCDE";
inline constexpr int kRecordKeyColumn = 20;
inline constexpr int kRecordMarkEvery = 10;

struct RecordStats {
  std::uint64_t bytes = 0;
  std::int64_t records = 0;
  std::int64_t marked = 0;
};

// Text records of kRecordBytes, one a line, until at least `bytes` are
// written; the same seed writes the same file. False when it cannot be written.
bool WriteRecordFile(const std::string& path, std::uint64_t bytes, std::uint64_t seed,
                     RecordStats* stats);

}  // namespace pellora::bench
