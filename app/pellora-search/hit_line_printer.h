#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "name_form.h"
#include "output_writer.h"
#include "search/ordered_feed.h"

namespace pellora {

// Prints hit lines as PATH:LINE:COLUMN:TEXT as the search hands them over,
// letting them go out at least every few milliseconds while the search
// waits, so a reader sees them at once. With -0 a NUL byte follows the path
// instead of its colon, so that names holding colons or newlines can be
// told from the line.
class HitLinePrinter : public IHitLineSink {
 public:
  HitLinePrinter(const NameForm& form, bool nulEnds, OutputWriter& out)
      : m_form(form), m_nulEnds(nulEnds), m_out(out) {}

  bool Lines(const std::string& path, const std::vector<HitLine>& lines) override;
  void Idle() override;
  // Whether any line was printed.
  bool Found() const { return m_found; }

 private:
  const NameForm& m_form;
  bool m_nulEnds;
  OutputWriter& m_out;
  bool m_found = false;
  std::string m_lastPath, m_shown;  // the path of the last lines, as shown
  std::chrono::steady_clock::time_point m_flushed{};
};

}  // namespace pellora
