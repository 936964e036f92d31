/*
 * Reports whether a file holds a match; a pattern that does not compile gives false, just as a
 * miss does.
 */
#include "document/file_buf.h"
#include "document/scanner.h"

namespace pellora {

bool CFileBuf::ScanFile(const std::string& path, const MatchOptions& match) {
  const CompiledMatcher compiled = CompileMatcher(match, MatchFlavor::kFileScan);
  if (!compiled.matcher) return false;
  FileScanner scanner(compiled.matcher);
  return scanner.ScanFile(path, match.wholeWord, m_bMultitask ? m_services.pump : nullptr);
}

}  // namespace pellora
