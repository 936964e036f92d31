#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// One translation: the old bytes are replaced by the new ones. Before the run
// the strings hold the text as typed; DecodeEscapes turns them into bytes.
struct TransEntry {
  std::string szOld;
  int nOldLen = 0;
  std::string szNew;
  int nNewLen = 0;
};

enum class TranslateStatus {
  kOk,
  kInputOpenFailed,
  kOutputCreateFailed,
  kOutputReadOnly,       // "Cannot overwrite read-only file"
  kOutputPartlyWritten,  // the output was rewritten in place and stopped midway
  kSameFile,             // "Cannot overwrite input file"
  kNoMemory,             // "Insufficient Global Memory Available"
  kWriteFailed,
  kReadFailed,
};

// Output written per block of a file translation; the meter moves once a block.
inline constexpr std::size_t kTranslateBlockBytes = std::size_t{1} << 20;

// '[nnn]' stands for the byte nnn (low 8 bits); every other character for
// itself. Writes the bytes into dst and adds their number to *count. typed
// may be a view of dst.
void DecodeEscapes(std::string_view typed, std::string& dst, int* count);

// The first entry whose old bytes stand at in[0..remaining), or null. An entry
// with no old bytes never matches: it would never move the input on.
const TransEntry* FindTranslation(const char* in, std::size_t remaining,
                                  const std::vector<TransEntry>& table);

// The table prepared for translating large inputs: the entries grouped by the
// byte their old string starts with, and a scan that skips runs of bytes that
// start none. Gives the same result as repeated FindTranslation.
class TranslationDispatch {
 public:
  // useAvx2 false keeps to the SSE2 scan where AVX2 would do, to compare the two.
  explicit TranslationDispatch(const std::vector<TransEntry>& table, bool useAvx2 = true);
  ~TranslationDispatch();
  TranslationDispatch(const TranslationDispatch&) = delete;
  TranslationDispatch& operator=(const TranslationDispatch&) = delete;

  // Bytes that Run may write beyond its room.
  std::size_t Slack() const;
  // Translates in[0..n), the whole rest of the input, into out until at least
  // room bytes are written or the input ends; out must hold room + Slack()
  // bytes. Returns the input bytes consumed, sets *written and adds the
  // replacements made to *count.
  std::size_t Run(const char* in, std::size_t n, char* out, std::size_t room, std::size_t* written,
                  long* count) const;
  // The same for a window of a longer input: only positions before limit are
  // decided (a replacement found there may run past it), in[0..n) is read.
  std::size_t RunUpTo(const char* in, std::size_t n, std::size_t limit, char* out, std::size_t room,
                      std::size_t* written, long* count) const;
  // The longest old string: what a window must hold beyond its limit.
  std::size_t LongestOld() const;

  struct Impl;  // the compiled table, defined with the scan

 private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace pellora
