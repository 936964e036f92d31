#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report.h"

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

// The longest the event loop may go unserved: the gap figures' target.
inline constexpr double kMaxGapMs = 50;

// "12.3 ms at 4.56 of 789 ms".
std::string GapText(const EventGap& gap);

// The figure of the largest of the gaps against kMaxGapMs, each gap noted
// after "largest event-loop gap per <what>:".
void GapFigure(Report& report, const std::string& name, const std::string& what,
               const std::vector<EventGap>& gaps);

}  // namespace pellora::bench
