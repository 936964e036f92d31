/*
 * Passes the search for control bytes and their blanking on to the simd routines.
 */
#include "document/special_bytes.h"

#include "simd/control_bytes.h"

namespace pellora {

std::size_t FindControlByte(const char* p, std::size_t from, std::size_t n) {
  return simd::FindControl(p, from, n);
}

void BlankControlBytes(char* p, std::size_t n) {
  simd::BlankControl(p, n);
}

}  // namespace pellora
