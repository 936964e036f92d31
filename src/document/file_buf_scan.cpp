#include "document/file_buf.h"
#include "document/scanner.h"

namespace pellora {

bool CFileBuf::ScanFile(const std::string& path, const MatchOptions& match) {
  FileScanner scanner(match.text, match.matchCase);
  return scanner.ScanFile(path, match.wholeWord, m_bMultitask ? m_services.pump : nullptr);
}

}  // namespace pellora
