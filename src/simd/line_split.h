#pragma once

#include <cstddef>
#include <cstdint>

namespace pellora::simd {

// The bulk of text-mode line splitting, 32 bytes a step: CR LF reads as LF,
// tabs expand to the tab size, other bytes below 0x20 become blanks and the
// line end one trailing blank. Lines are written back to back into the room
// given. The caller takes what the steps cannot: the last bytes of its input,
// a piece or line near its limit.
struct LineSplit {
  // The settings.
  std::size_t tab = 8;       // 1 to 32
  std::size_t maxLine = 0;   // output bytes of a line
  std::size_t maxPiece = 0;  // input bytes of a piece of a line
  std::size_t keepRoom = 0;  // a line begins only with this much room
  // The open line begins at dst, which room bytes from may be written; it
  // holds out bytes, made of raw input bytes, with the tab column col.
  char* dst = nullptr;
  std::size_t room = 0;
  std::size_t out = 0, raw = 0, col = 0;
  int firstEnd = 0;  // the first line end: 0 none yet, 1 LF, 2 CR LF
  // The lengths of the lines each call ends, in order; at most endRoom.
  std::uint32_t* ends = nullptr;
  std::size_t endRoom = 0;
  std::size_t endCount = 0;
  // The call stopped at the start of a line, with ends full or less room than
  // keepRoom, rather than where the steps cannot go on.
  bool paused = false;
};

// Splits in[i..n) as far as it goes and returns where it stopped; every step
// may read one byte beyond it. The lines it ends are the first endCount
// lengths of ends, which it sets.
std::size_t SplitLines(LineSplit& s, const char* in, std::size_t i, std::size_t n);

}  // namespace pellora::simd
