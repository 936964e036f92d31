#include <QFileDialog>
#include <filesystem>

#include "commands/command_ids.h"
#include "platform/qt/path_text.h"
#include "platform/qt/trash_file.h"
#include "shell/file_messages.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

std::string SaveFailureText(const std::string& name, const WriteResult& result) {
  if (result.status == WriteStatus::kPartlyWritten) return PartlyWrittenText(name, result.recovery);
  return "Cannot save " + name + ": " + WriteFailureReason(result);
}

}  // namespace

void CMainFrame::RegisterFileCommands() {
  OnCommand(ID_SAVE_SELECTION_AS, [this] { OnSaveSelectionAs(); });
  OnCommand(ID_CLOSE_FILE, [this] { OnCloseFile(); });
  OnCommand(ID_FILE_DELETE, [this] { OnFileDelete(); });
}

void CMainFrame::OnSaveSelectionAs() {
  SaveToChosenFile(false, m_szCurrentPath);
}

bool CMainFrame::SaveToChosenFile(bool whole, const std::string& start) {
  // Without a document there is nothing to save: no name is asked for.
  if (!m_pView->Document()) return false;
  const QString from = PathText(start);
  QString chosen =
      m_pChooser ? m_pChooser->ChooseFileToSaveFrom(this, from)
                 : QFileDialog::getSaveFileName(this, QString(), from, QStringLiteral("all (*)"));
  if (chosen.isEmpty()) return false;
  std::filesystem::path file(PickedPathBytes(chosen));
  if (file.is_relative()) file = WorkingDirectory() / file;
  const bool saved = SaveTo(file.lexically_normal().native(), whole);
  RefreshDirList();
  return saved;
}

bool CMainFrame::SaveTo(const std::string& name, bool whole) {
  auto save = [&](bool overwriteReadOnly) {
    return whole ? m_pView->SaveDocumentAs(name, overwriteReadOnly)
                 : m_pView->SaveSelectionAs(name, overwriteReadOnly);
  };
  WriteResult result = save(false);
  if (result.status == WriteStatus::kReadOnly) {
    if (m_services.prompts->Ask(OverwriteReadOnlyPrompt(name)) != PromptAnswer::kYes) return false;
    result = save(true);
  }
  if (!result) m_services.prompts->Tell(SaveFailureText(name, result));
  return static_cast<bool>(result);
}

void CMainFrame::OnCloseFile() {
  if (DisplayFile({}, 0, false)) RefreshDirList();
}

void CMainFrame::OnFileDelete() {
  if (m_szCurrentFile.empty()) return;
  // Text pasted from the clipboard or the results list has a name but no file:
  // a file of that name in the working directory is not the user's to lose.
  const CFileBuf* doc = m_pView->Document();
  if (doc && doc->GetFileName().empty()) return;
  const std::string name = m_szCurrentFile;
  const std::string text = GoesToTrash(name) ? "Move " + name + " to the Trash?"
                                             : "Are you sure you want to delete " + name + "?";
  Prompt confirm{text, "Delete File", PromptButtons::kYesNo, PromptIcon::kNone};
  if (m_services.prompts->Ask(confirm) != PromptAnswer::kYes) return;
  // Deleted first: a file that stays keeps its document, edits and all.
  const DeleteOutcome outcome = DeleteToTrash(name);
  if (!outcome.deleted) {
    m_services.prompts->Tell("Cannot delete " + name + ": " + outcome.reason);
    return;
  }
  // No second question: the user chose to lose the file and its edits.
  if (m_pView->Document()) m_pView->Document()->SetModified(false);
  DisplayFile({}, 0, false);
  RefreshDirList();
}

bool CMainFrame::MayDiscardDocument() {
  const CFileBuf* doc = m_pView->Document();
  if (!doc || !doc->IsModified()) return true;
  Prompt ask{
      "The text in " + m_pView->GetName() + " has changed.\nDo you want to save the changes?",
      {},
      PromptButtons::kSaveDiscardCancel,
      PromptIcon::kExclamation};
  switch (m_services.prompts->Ask(ask)) {
    case PromptAnswer::kDiscard:
      return true;
    case PromptAnswer::kSave: {
      // Saving yields to the event loop: nothing may replace the document
      // meanwhile. Holding fails only when the flag is held already.
      BusyHold hold(*this);
      // The edits belong in the document's own file: offered, in its folder.
      const std::string& own = doc->GetFileName();
      return SaveToChosenFile(true, own.empty() ? m_szCurrentPath : own);
    }
    default:
      return false;
  }
}

}  // namespace pellora
