#pragma once

#include <functional>

namespace pellora::bench {

// How long the event loop went unserved while some work ran.
struct EventGap {
  double ms = 0;       // the largest time between two ticks
  double atMs = 0;     // when it began, from the work's start
  double totalMs = 0;  // the work's whole time
};

// Runs work with a 5 ms timer ticking; its start and end count as ticks, so
// work that never lets the loop run shows as one gap of its whole length.
EventGap LargestEventGap(const std::function<void()>& work);

}  // namespace pellora::bench
