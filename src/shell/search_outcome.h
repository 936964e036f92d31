#pragma once

#include <QString>
#include <string>
#include <vector>

namespace pellora {

// What the status bar says when a search ends.
struct SearchOutcome {
  int files = 0;           // entries in the results list
  std::string text;        // the search text, as its field gives the bytes
  std::string unreadRoot;  // the first root that could not be read, or empty
  bool cancelled = false;
  bool regex = false;  // the text is a regular expression, with no gap
  // The files the pattern was too complex for, neither hits nor misses.
  std::vector<std::string> notSearched = {};
};

// "2,041 files hold 'mutex'", "No file holds 'x'", "Cannot read /no/such/dir";
// a root that could not be read beside hits from the others is told after
// them, and then the files not searched ("not searched: the pattern is too
// complex for /a/b.c", "... for /a/b.c and 3 more files"). A literal text
// with a gap that found nothing is followed by how the gap reads.
QString SearchOutcomeText(const SearchOutcome& outcome);

// "Cannot open PATH: REASON" for a file the viewer could not load; error is
// an errno or kNotRegularFile. Empty when there is nothing to tell (error 0).
QString OpenFailureText(const std::string& path, int error);

}  // namespace pellora
