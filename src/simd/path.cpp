/*
 * Decides which instruction set the kernels use and keeps the choice in one atomic. Requests from
 * the environment and from ForcePath both pass through Clamp, so the active path never exceeds
 * what the processor runs.
 */
#include "simd/path.h"

#include <atomic>
#include <cstdlib>

#include "simd/x86.h"

namespace pellora::simd {
namespace {

Path BestPath() {
#if PELLORA_SIMD_X86
  // The AVX2 kernels use BMI and POPCNT too; every AVX2 processor has them.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("popcnt"))
    return Path::kAvx2;
#if defined(__x86_64__)
  return Path::kSse2;
#else
  return __builtin_cpu_supports("sse2") ? Path::kSse2 : Path::kScalar;
#endif
#else
  return Path::kScalar;
#endif
}

Path Best() {
  static const Path best = BestPath();
  return best;
}

// Relies on the order of Path: where Best() is kSse2, kAvx2 becomes kSse2 and kScalar stays.
Path Clamp(Path path) {
  return path < Best() ? path : Best();
}

// An unset or unknown name gives Best(); matching is exact, so "AVX2" counts as unknown.
Path FromEnvironment() {
  const char* asked = std::getenv("PELLORA_SIMD");
  std::optional<Path> path = asked ? ParsePath(asked) : std::nullopt;
  return path ? Clamp(*path) : Best();
}

std::atomic<Path>& Active() {
  static std::atomic<Path> active{FromEnvironment()};
  return active;
}

}  // namespace

bool PathRuns(Path path) {
  return path <= Best();
}

Path ActivePath() {
  return Active().load(std::memory_order_relaxed);
}

// Affects later ActivePath calls only: a ReplaceScan already sealed keeps the scan it picked.
Path ForcePath(Path path) {
  const Path active = Clamp(path);
  Active().store(active, std::memory_order_relaxed);
  return active;
}

std::string_view PathName(Path path) {
  switch (path) {
    case Path::kScalar:
      return "scalar";
    case Path::kSse2:
      return "sse2";
    case Path::kAvx2:
      return "avx2";
  }
  return "scalar";
}

std::optional<Path> ParsePath(std::string_view name) {
  for (Path path : {Path::kScalar, Path::kSse2, Path::kAvx2})
    if (name == PathName(path)) return path;
  return std::nullopt;
}

}  // namespace pellora::simd
