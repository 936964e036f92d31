#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Takes a fuzz input apart from its front; past its end every byte reads 0.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;

  std::uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  std::string Bytes(std::size_t n) {
    n = n < size ? n : size;
    std::string s(reinterpret_cast<const char*>(data), n);
    data += n;
    size -= n;
    return s;
  }
};

}  // namespace fuzz
