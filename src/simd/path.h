#pragma once

#include <optional>
#include <string_view>

// The byte kernels' code paths and the one place that picks among them.
namespace pellora::simd {

// Ordered: a path runs only where every path before it runs too.
enum class Path { kScalar, kSse2, kAvx2 };

// Whether this processor runs the path; the processor is asked once.
bool PathRuns(Path path);

// The path every kernel takes: the best one the processor runs, or less when
// PELLORA_SIMD (scalar, sse2 or avx2) asks for less. Read once.
Path ActivePath();

// Makes every kernel take path, or the best below it the processor runs; for
// tests, which run each path in turn. Returns the path now active.
Path ForcePath(Path path);

std::string_view PathName(Path path);
std::optional<Path> ParsePath(std::string_view name);

}  // namespace pellora::simd
