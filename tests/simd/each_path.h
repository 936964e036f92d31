#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "simd/path.h"

namespace pellora::simd::test {

// The paths this processor runs, the scalar one first.
inline std::vector<Path> HostPaths() {
  std::vector<Path> paths;
  for (Path p : {Path::kScalar, Path::kSse2, Path::kAvx2})
    if (PathRuns(p)) paths.push_back(p);
  return paths;
}

// Forces a path for the life of the object, then gives back the one before.
class ForcedPath {
 public:
  explicit ForcedPath(Path path) : m_before(ActivePath()) { ForcePath(path); }
  ~ForcedPath() { ForcePath(m_before); }
  ForcedPath(const ForcedPath&) = delete;
  ForcedPath& operator=(const ForcedPath&) = delete;

 private:
  Path m_before;
};

// Runs f once on each path the processor runs, that path forced; f(path).
template <class F>
void OnEachPath(F&& f) {
  for (Path p : HostPaths()) {
    ForcedPath forced(p);
    f(p);
  }
}

// Lengths around the vector widths and the words of the scalar path.
inline const std::vector<std::size_t> kEdgeLengths = {0,  1,  7,  8,  9,  15, 16, 17,
                                                      31, 32, 33, 63, 64, 65, 100};

// Buffers of fill bytes of each edge length, alone and with one sought byte at
// every position, the last included.
inline std::vector<std::string> EdgeBuffers(char fill, char sought) {
  std::vector<std::string> buffers;
  for (std::size_t n : kEdgeLengths) {
    buffers.emplace_back(n, fill);
    for (std::size_t at = 0; at < n; ++at) {
      buffers.emplace_back(n, fill);
      buffers.back()[at] = sought;
    }
  }
  return buffers;
}

// A long buffer of bytes drawn from alphabet, the same for a seed.
inline std::string RandomBuffer(std::size_t n, const std::string& alphabet, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string s(n, '\0');
  for (char& c : s) c = alphabet[pick(random)];
  return s;
}

// Every byte value, so that NUL and the bytes from 0x80 come in too.
inline std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace pellora::simd::test
