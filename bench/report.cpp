/*
 * Collects timings, reduces them to medians and prints the results as lines of text. Alternate
 * gathers one series per contender, and Figure or Failed prints a result and adds it to the pass
 * or miss count. Summary prints those counts, so it belongs after the last figure. Output is
 * flushed line by line, which shows progress during long runs.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "process.h"

namespace pellora::bench {

double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  // For 1, 2, 3, 4 mid is 2, and the result is (2 + 3) / 2 = 2.5.
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string Sig3(double v) {
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (std::isnan(v)) return "-";
  char buf[64];
  // Zero has no finite logarithm to take a magnitude from.
  if (v == 0) return "0.00";
  int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  // 0.01234 has magnitude -2 and gets four decimals, "0.0123"; 1234 gets none and keeps all its
  // digits.
  int decimals = std::max(0, 2 - magnitude);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string JoinSig3(const std::vector<double>& values) {
  std::string s;
  for (double v : values) {
    if (!s.empty()) s += ' ';
    s += Sig3(v);
  }
  return s;
}

std::vector<std::vector<double>> Alternate(int runs, const std::string& warmPath,
                                           const std::vector<std::function<double()>>& contenders) {
  return Alternate(
      runs, [&warmPath] { WarmCache(warmPath); }, contenders);
}

std::vector<std::vector<double>> Alternate(int runs, const std::function<void()>& warm,
                                           const std::vector<std::function<double()>>& contenders) {
  std::vector<std::vector<double>> times(contenders.size());
  for (int r = 0; r < runs; ++r) {
    // The contenders take turns within each round, so a slow spell of the machine is less likely
    // to hit just one.
    for (std::size_t c = 0; c < contenders.size(); ++c) {
      warm();
      double s = contenders[c]();
      // One failure discards all series, so callers need only test for an empty result.
      if (s < 0) return {};
      times[c].push_back(s);
    }
  }
  return times;
}

namespace {
std::string Target(double t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", t);
  return buf;
}
}  // namespace

void Report::Figure(const std::string& name, double value, const std::string& unit, double ratio,
                    double target) {
  // A ratio that is not a number compares false and so counts as a miss.
  bool pass = ratio <= target;
  ++(pass ? m_pass : m_miss);
  std::printf("BENCH %s %s %s ratio=%s target=%s %s\n", name.c_str(), Sig3(value).c_str(),
              unit.c_str(), Sig3(ratio).c_str(), Target(target).c_str(), pass ? "PASS" : "MISS");
  std::fflush(stdout);
}

void Report::Failed(const std::string& name, const std::string& unit, double target,
                    const std::string& why) {
  ++m_miss;
  Note(name + ": " + why);
  std::printf("BENCH %s - %s ratio=- target=%s MISS\n", name.c_str(), unit.c_str(),
              Target(target).c_str());
  std::fflush(stdout);
}

void Report::Note(const std::string& text) {
  std::printf("# %s\n", text.c_str());
  std::fflush(stdout);
}

void Report::Summary() const {
  std::printf("SUMMARY %d PASS %d MISS\n", m_pass, m_miss);
  std::fflush(stdout);
}

}  // namespace pellora::bench
