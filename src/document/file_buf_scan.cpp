/*
 * Passes one search to a FileScanner made for the call, with the pump only when multitasking is
 * on.
 */
#include "document/file_buf.h"
#include "document/scanner.h"

namespace pellora {

bool CFileBuf::ScanFile(const std::string& path, std::string_view text, bool matchCase,
                        bool wholeWord) {
  FileScanner scanner(text, matchCase);
  return scanner.ScanFile(path, wholeWord, m_bMultitask ? m_services.pump : nullptr);
}

}  // namespace pellora
