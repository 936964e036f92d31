#pragma once

#include <string>

#include "report.h"
#include "search_options.h"

namespace pellora::bench {

// One generated text file of 1 GiB in the scratch directory, searched with a
// pattern that holds no literal and finds nothing: every byte goes through
// the regular-expression engine, on all cores against rg's one thread.
class HugeRegexFile {
 public:
  explicit HugeRegexFile(const SearchOptions& o);  // writes the file
  ~HugeRegexFile();                                // removes it
  HugeRegexFile(const HugeRegexFile&) = delete;
  HugeRegexFile& operator=(const HugeRegexFile&) = delete;

  // Neither pellora-search nor rg lists the file; a note when one does.
  bool Agrees() const;
  // The figure, a miss when the file could not be written or !agreed.
  void Figure(Report& report, bool agreed) const;

 private:
  SearchOptions m_options;  // its root: the file's directory
  std::string m_file;       // empty when it could not be written
};

}  // namespace pellora::bench
