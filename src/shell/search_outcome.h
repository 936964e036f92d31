#pragma once

#include <QString>
#include <string>

namespace pellora {

// What the status bar says when a search ends.
struct SearchOutcome {
  int files = 0;           // entries in the results list
  std::string text;        // the search text, as its field gives the bytes
  std::string unreadRoot;  // the first root that could not be read, or empty
  bool cancelled = false;
};

// "2,041 files hold 'mutex'", "No file holds 'x'", "Cannot read /no/such/dir";
// a root that could not be read beside hits from the others is told after them.
// A text with a gap that found nothing is followed by how the gap reads.
QString SearchOutcomeText(const SearchOutcome& outcome);

// "Cannot open PATH: REASON" for a file the viewer could not load; error is
// an errno or kNotRegularFile. Empty when there is nothing to tell (error 0).
QString OpenFailureText(const std::string& path, int error);

}  // namespace pellora
