#pragma once

#include <cstdint>
#include <string>

#include "report.h"

namespace pellora::bench {

struct BenchSetup {
  std::string source;  // the large file of source-like lines
  std::uint64_t sourceBytes = 0;
  std::int64_t sourceLines = 0;
  std::int64_t positionLines = 0;  // lines of the document for GetLinePosition
  Report* report = nullptr;
};

// A text that never occurs in the generated data, in any case.
inline constexpr const char* kAbsentText = "zq_never_present_xj";

void RunLoad(const BenchSetup& setup);
void RunLoadMemory(const BenchSetup& setup);
void RunScan(const BenchSetup& setup);
void RunFindNext(const BenchSetup& setup);
void RunTranslate(const BenchSetup& setup);
void RunLinePosition(const BenchSetup& setup);

}  // namespace pellora::bench
