#pragma once

#include <cstddef>

namespace pellora {

// Large zero-filled regions straight from the operating system, backed by huge
// pages where it allows: filling gigabytes of lines then costs hundreds of page
// faults rather than hundreds of thousands. Null when memory is exhausted.
void* AllocateBulk(std::size_t bytes);
void FreeBulk(void* region, std::size_t bytes);

}  // namespace pellora
