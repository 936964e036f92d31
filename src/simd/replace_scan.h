#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace pellora::simd {

// Byte strings replaced by others in one pass over an input: the replacements
// grouped by their first byte, where an earlier one wins, and a scan that
// skips runs of bytes that start none. Built once, then read by any thread.
class ReplaceScan {
 public:
  ReplaceScan();
  ~ReplaceScan();
  ReplaceScan(const ReplaceScan&) = delete;
  ReplaceScan& operator=(const ReplaceScan&) = delete;

  // Adds old (not empty) to be replaced by replacement, after those added so far.
  void Add(std::string_view old, std::string_view replacement);
  // Ends the adding and picks the scan for the active path; avx2 false keeps
  // to the SSE2 scan where AVX2 would do, to compare the two.
  void Seal(bool avx2);

  // Bytes that RunUpTo may write beyond its room.
  std::size_t Slack() const;
  // The longest old string.
  std::size_t LongestOld() const;
  // Replaces in[0..n) into out, deciding the positions before limit (a
  // replacement found there may run past it), until at least room bytes are
  // written or limit is reached; out holds room + Slack() bytes. Returns the
  // input bytes consumed, sets *written and adds the replacements to *count.
  std::size_t RunUpTo(const char* in, std::size_t n, std::size_t limit, char* out, std::size_t room,
                      std::size_t* written, long* count) const;

  struct Table;  // the compiled replacements, defined with the scan

 private:
  std::unique_ptr<Table> m_table;
};

}  // namespace pellora::simd
