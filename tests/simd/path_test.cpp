/*
 * Checks that path names parse back to their paths, and that a path asked for by force or by
 * PELLORA_SIMD gives way to the best one that runs when the processor lacks it.
 */
#include "simd/path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "simd/each_path.h"

namespace pellora::simd {
namespace {

TEST(SimdPath, NamesReadBackAndUnknownOnesAreRefused) {
  for (Path p : {Path::kScalar, Path::kSse2, Path::kAvx2}) EXPECT_EQ(ParsePath(PathName(p)), p);
  EXPECT_FALSE(ParsePath("").has_value());
  EXPECT_FALSE(ParsePath("AVX2").has_value());
  EXPECT_FALSE(ParsePath("neon").has_value());
}

TEST(SimdPath, ForcingTakesThePathOrTheBestBelowItThatRuns) {
  const std::vector<Path> host = test::HostPaths();
  ASSERT_EQ(host.front(), Path::kScalar);
  for (Path p : {Path::kScalar, Path::kSse2, Path::kAvx2}) {
    // Given back at the end of each turn, so no forced path leaks into the next test.
    test::ForcedPath forced(p);
    const Path active = ActivePath();
    EXPECT_TRUE(PathRuns(active));
    // HostPaths lists paths in rising order, so with SSE2 but no AVX2, forcing kAvx2 must leave
    // kSse2 active.
    EXPECT_EQ(active, PathRuns(p) ? p : host.back());
  }
}

// Run with PELLORA_SIMD set, as ctest does: the variable asks for at most its path.
TEST(SimdPath, TheEnvironmentAsksForAtMostItsPath) {
  const char* asked = std::getenv("PELLORA_SIMD");
  if (!asked) GTEST_SKIP() << "PELLORA_SIMD is not set";
  const std::optional<Path> path = ParsePath(asked);
  ASSERT_TRUE(path.has_value()) << asked;
  EXPECT_EQ(ActivePath(), PathRuns(*path) ? *path : test::HostPaths().back());
}

}  // namespace
}  // namespace pellora::simd
