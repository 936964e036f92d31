#pragma once

namespace pellora {

// Whether this processor runs AVX2 code; asked once, then remembered.
bool CpuHasAvx2();

}  // namespace pellora
