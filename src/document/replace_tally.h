#pragma once

#include <cstdint>

#include "document/file_buf.h"

namespace pellora {

// What a Replace All has done: its replacements, those of the pass under
// way, and the lines this pass left because they would grow too long.
struct ReplaceTally {
  std::int64_t total = 0;
  std::int64_t pass = 0;
  std::int64_t tooLong = 0;
  LineIndex lastTooLong = -1;

  void Note(ReplaceOutcome outcome, LineIndex line) {
    if (outcome == ReplaceOutcome::kReplaced) {
      ++total;
      ++pass;
    } else if (outcome == ReplaceOutcome::kTooLong && line != lastTooLong) {
      // A pass meets a line at most twice, one after the other.
      ++tooLong;
      lastTooLong = line;
    }
  }
  void NewPass() {
    pass = 0;
    tooLong = 0;
    lastTooLong = -1;
  }
};

}  // namespace pellora
