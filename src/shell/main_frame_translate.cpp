#include <QComboBox>
#include <QFileDialog>

#include "commands/command_ids.h"
#include "dialogs/translate_dlg.h"
#include "panes/option_bar.h"
#include "platform/qt/path_text.h"
#include "shell/file_messages.h"
#include "shell/main_frame.h"

namespace pellora {

using namespace cmd;

namespace {

// What the user is told when a translation did not run to its end: a
// failure never shows as a count.
std::string TranslateFailureText(TranslateStatus status, const std::string& in,
                                 const std::string& out, const std::string& recovery) {
  // There is no default case, so a compiler can warn when a new status is not handled.
  // kWriteFailed shares the last line with kOk, which the caller has already ruled out.
  switch (status) {
    case TranslateStatus::kSameFile:
      return "Cannot overwrite input file";
    case TranslateStatus::kInputOpenFailed:
      return "Cannot open " + in;
    case TranslateStatus::kReadFailed:
      return "Cannot read " + in;
    case TranslateStatus::kOutputCreateFailed:
      return "Cannot create " + out;
    case TranslateStatus::kOutputReadOnly:
      return "Cannot overwrite read-only file";
    case TranslateStatus::kOutputPartlyWritten:
      return PartlyWrittenText(out, recovery);
    case TranslateStatus::kNoMemory:
      return std::string(kNoMemoryMessage);
    case TranslateStatus::kWriteFailed:
    case TranslateStatus::kOk:
      break;
  }
  return "Cannot write " + out;
}

}  // namespace

// The command holds the busy flag (its command rule) while the dialog and
// the translation run.
void CMainFrame::RegisterTranslateCommands() {
  OnCommand(ID_TRANSLATE_FILE, [this] { OnTranslateFile(); });
}

QString CMainFrame::ChooseTranslationFile(QWidget* parent, const QString& title, bool output) {
  // A chooser set on the frame takes the place of the Qt dialogs, which return an empty string
  // when the user cancels.
  if (m_pChooser) return m_pChooser->ChooseTranslationFile(parent, title, output);
  const QString filter = QStringLiteral("all (*)");
  return output ? QFileDialog::getSaveFileName(parent, title, QString(), filter)
                : QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

void CMainFrame::OnTranslateFile() {
  // The table as typed and the names, kept to open the dialog again with
  // them when the output would overwrite the input.
  std::vector<TransEntry> typed;
  std::string in, out;
  for (;;) {
    std::vector<TransEntry> table = typed;
    CTranslateDlg dlg(this, m_services.prompts,
                      [this](QWidget* parent, const QString& title, bool output) {
                        return ChooseTranslationFile(parent, title, output);
                      });
    dlg.SetTable(&table);
    dlg.m_strIn = in;
    dlg.m_strOut = out;
    if (dlg.DoModal() != ExchangeDialog::kOk) return;
    typed = table;
    in = dlg.m_strIn;
    out = dlg.m_strOut;
    if (RunTranslation(in, out, table) != TranslateStatus::kSameFile) break;
  }
  // A new output file shows in the directory list.
  AdoptWorkingDirectory();
}

TranslateStatus CMainFrame::RunTranslation(const std::string& in, const std::string& out,
                                           std::vector<TransEntry> table) {
  for (TransEntry& e : table) {
    DecodeEscapes(e.szOld, e.szOld, &e.nOldLen);
    DecodeEscapes(e.szNew, e.szNew, &e.nNewLen);
  }
  TranslateStatus status = TranslateStatus::kOk;
  std::string recovery;
  long count = 0;
  {
    CFileBuf buf(m_services);
    count = buf.Translate(in, out, table, &status, &recovery);
  }
  if (status == TranslateStatus::kOk)
    m_services.prompts->Tell("# Translations: " + std::to_string(count));
  else
    m_services.prompts->Tell(TranslateFailureText(status, in, out, recovery));
  return status;
}

}  // namespace pellora
