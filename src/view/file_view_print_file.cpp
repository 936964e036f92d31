/*
 * Prints a page range into a PDF file: it opens the output, asks before overwriting a read-only
 * file and opens again if the user agrees, lets PrintOnto draw the pages, then commits.
 */
#include "platform/qt/path_text.h"
#include "platform/write_messages.h"
#include "view/file_view.h"
#include "view/pdf_file_output.h"

namespace pellora {

bool CFileView::PrintToPdfFile(QPrinter& printer, std::int64_t from, std::int64_t to) {
  const std::string name = PickedPathBytes(printer.outputFileName());
  PdfFileOutput out;
  WriteStatus opened = out.Open(name, printer, false);
  if (opened == WriteStatus::kReadOnly) {
    if (m_services.prompts->Ask(OverwriteReadOnlyPrompt(name)) != PromptAnswer::kYes) return false;
    opened = out.Open(name, printer, true);
  }
  if (opened != WriteStatus::kOk) {
    m_services.prompts->Tell("Cannot print to " + name + ": " +
                             WriteFailureReason({opened, {}, out.Error()}));
    return false;
  }
  // Returning here skips Commit, so the file is not replaced. On success PrintOnto's painter has
  // already ended, which Commit requires.
  if (!PrintOnto(out.Pdf(), out.PageArea(), from, to)) return false;
  const WriteResult written = out.Commit();
  if (written) return true;
  m_services.prompts->Tell(written.status == WriteStatus::kPartlyWritten
                               ? PartlyWrittenText(name, written.recovery)
                               : name + " could not be written completely");
  return false;
}

}  // namespace pellora
