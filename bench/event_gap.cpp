/*
 * Measures how long the event loop goes unserved: a timer records times while the work runs, and
 * the largest distance between neighbours is the gap. GapText and GapFigure turn such results into
 * report text and a figure.
 */
#include "event_gap.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace pellora::bench {

EventGap LargestEventGap(const std::function<void()>& work) {
  QElapsedTimer clock;
  std::vector<qint64> ticks;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  // Ticks arrive only when work itself lets this thread's loop process events.
  QObject::connect(&timer, &QTimer::timeout, &timer,
                   [&] { ticks.push_back(clock.nsecsElapsed()); });
  timer.start(5);
  clock.start();
  ticks.push_back(0);
  work();
  ticks.push_back(clock.nsecsElapsed());
  timer.stop();
  EventGap gap;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    double ms = static_cast<double>(ticks[i] - ticks[i - 1]) / 1e6;
    // Of equal gaps the first is kept. Ticks at 0, 5, 62 and 65 ms give 57 ms at 5.
    if (ms > gap.ms) gap = {ms, static_cast<double>(ticks[i - 1]) / 1e6};
  }
  gap.totalMs = static_cast<double>(ticks.back()) / 1e6;
  return gap;
}

std::string GapText(const EventGap& gap) {
  return Sig3(gap.ms) + " ms at " + Sig3(gap.atMs) + " of " + Sig3(gap.totalMs) + " ms";
}

void GapFigure(Report& report, const std::string& name, const std::string& what,
               const std::vector<EventGap>& gaps) {
  std::string text;
  double largest = 0;
  for (const EventGap& gap : gaps) {
    largest = std::max(largest, gap.ms);
    text += " " + GapText(gap) + ";";
  }
  Report::Note("largest event-loop gap per " + what + ":" + text);
  // A largest gap of 57 ms gives a ratio of 1.14 against the target's 1.0.
  report.Figure(name, largest, "ms", largest / kMaxGapMs, 1.0);
}

}  // namespace pellora::bench
