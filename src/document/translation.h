#pragma once

#include <cstddef>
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
  kSameFile,       // "Cannot overwrite input file"
  kNoMemory,       // "Insufficient Global Memory Available"
  kWriteFailed,
  kReadFailed,
};

// '[nnn]' stands for the byte nnn (low 8 bits); every other character for
// itself. Writes the bytes into dst and adds their number to *count.
void DecodeEscapes(std::string_view typed, std::string& dst, int* count);

// The first entry whose old bytes stand at in[0..remaining), or null.
const TransEntry* FindTranslation(const char* in, std::size_t remaining,
                                  const std::vector<TransEntry>& table);

}  // namespace pellora
