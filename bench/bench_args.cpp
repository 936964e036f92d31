/*
 * Reads the size from the environment first and then from the --mb pairs, so the last pair wins;
 * the first bad value ends the reading.
 */
#include "bench_args.h"

#include <cstdlib>
#include <cstring>

namespace pellora::bench {
namespace {

bool ParseMegabytes(const char* text, std::uint64_t* megabytes) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || v == 0) return false;
  *megabytes = v;
  return true;
}

}  // namespace

bool ReadMegabytes(int argc, char** argv, std::uint64_t* megabytes) {
  bool ok = true;
  if (const char* e = std::getenv("PELLORA_BENCH_MB")) ok = ParseMegabytes(e, megabytes);
  // Steps by pairs; an option without its value fails the bound check.
  for (int i = 1; ok && i < argc; i += 2)
    ok =
        i + 1 < argc && std::strcmp(argv[i], "--mb") == 0 && ParseMegabytes(argv[i + 1], megabytes);
  return ok;
}

}  // namespace pellora::bench
