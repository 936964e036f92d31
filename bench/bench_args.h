#pragma once

#include <cstdint>

namespace pellora::bench {

// The data's size in MiB from PELLORA_BENCH_MB, then from "--mb N"; false on
// anything else or a size of 0, *megabytes left as it was then.
bool ReadMegabytes(int argc, char** argv, std::uint64_t* megabytes);

}  // namespace pellora::bench
