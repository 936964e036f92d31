#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pellora::bench {

double Median(std::vector<double> values);
// Three significant digits without an exponent: 0.00123, 1.23, 12.3, 1234.
std::string Sig3(double v);
std::string JoinSig3(const std::vector<double>& values);

// Runs the contenders in turn, `runs` rounds, each run right after the file
// was pulled into the cache. A contender returns its seconds, or a negative
// number when it failed; the result is empty then.
std::vector<std::vector<double>> Alternate(int runs, const std::string& warmPath,
                                           const std::vector<std::function<double()>>& contenders);
// The same with warm run before each contender.
std::vector<std::vector<double>> Alternate(int runs, const std::function<void()>& warm,
                                           const std::vector<std::function<double()>>& contenders);

// Prints one line per figure in a fixed, greppable form, and the tally.
class Report {
 public:
  // PASS when ratio <= target.
  void Figure(const std::string& name, double value, const std::string& unit, double ratio,
              double target);
  // A figure that could not be measured: counted as a miss, with the reason.
  void Failed(const std::string& name, const std::string& unit, double target,
              const std::string& why);
  static void Note(const std::string& text);
  void Summary() const;

 private:
  int m_pass = 0;
  int m_miss = 0;
};

}  // namespace pellora::bench
