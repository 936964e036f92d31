#pragma once

#include <cstddef>
#include <string>

namespace pellora {

// Bytes this process may still allocate before the machine (MemAvailable),
// one of its memory cgroups (limit less usage, up to the hierarchy's root, v1
// or v2) or its address-space limit (RLIMIT_AS) runs out: the least of them,
// SIZE_MAX when none is known. root is prefixed to /proc and /sys, for tests.
std::size_t MemoryHeadroom(const std::string& root = {});

}  // namespace pellora
