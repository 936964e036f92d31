#pragma once

#include <string>

namespace pellora {

// The text and switches a search ran with, kept for the files it found.
struct SearchKey {
  std::string text;
  bool checkCase = false;
  bool wholeWords = false;
};

}  // namespace pellora
