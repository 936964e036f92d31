#include "commands/command_ids.h"
#include "dialogs/find_replace_dlg.h"
#include "dialogs/pattern_check.h"
#include "shell/field_limits.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

constexpr const char* kFromTopText = "Search from Top of File?";
constexpr const char* kFromTopCaption = "End of File Reached";

}  // namespace

void CMainFrame::RegisterEditCommands() {
  OnCommand(ID_FIND_FIRST, [this] { OnFindFirst(); });
  OnCommand(ID_FIND_NEXT, [this] { OnFindNext(); });
  OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
  OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
  OnCommand(ID_EDIT_APPEND, [this] { OnEditAppend(); });
  OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
  OnCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
  OnCommand(ID_CLEAR_CLIPBOARD, [this] { OnClearClipboard(); });
  OnCommand(ID_EDIT_REPLACE, [this] { OnEditReplace(); });
}

// Starts a find from the options bar: the meter at 1, the boxes sampled and
// the search text read. False, with the meter clear, when there is no text
// or the pattern was refused (and told).
bool CMainFrame::BeginFind(MatchOptions* match) {
  m_services.meter->SetPercent(1);
  *match = OptionMatch();
  if (!match->text.empty() && AcceptPattern(*match, MatchFlavor::kLine, *m_services.prompts)) {
    return true;
  }
  m_services.meter->SetPercent(0);
  return false;
}

void CMainFrame::OnFindFirst() {
  MatchOptions match;
  if (!BeginFind(&match)) return;
  if (!m_pView->FindFirstLine(match)) m_services.beep->Beep();
  m_services.meter->SetPercent(0);
}

void CMainFrame::OnFindNext() {
  MatchOptions match;
  if (!BeginFind(&match)) return;
  // A pattern the engine gave up on has been told already: no other pass.
  if (!m_pView->FindNextLine(match, true) && m_pView->LastFindStatus() == FindStatus::kNone) {
    Prompt prompt{kFromTopText, kFromTopCaption, PromptButtons::kYesNo, PromptIcon::kExclamation};
    if (m_services.prompts->Ask(prompt) == PromptAnswer::kYes) OnFindFirst();
  }
  m_services.meter->SetPercent(0);
}

void CMainFrame::OnEditCut() {
  m_pView->CopySelection();
  m_pView->DeleteSelection();
}

void CMainFrame::OnEditCopy() {
  m_pView->CopySelection();
}

void CMainFrame::OnEditAppend() {
  m_pView->AppendSelection();
}

// Without a document the clipboard's text becomes one, and its name the
// current file's, which the position indicator shows.
void CMainFrame::OnEditPaste() {
  if (m_pView->Document()) {
    m_pView->PasteClipboard();
  } else {
    m_pView->PasteIntoEmpty();
  }
  m_szCurrentFile = m_pView->GetName();
}

void CMainFrame::OnEditClear() {
  m_pView->DeleteSelection();
}

void CMainFrame::OnClearClipboard() {
  m_services.clipboard->Clear();
}

void CMainFrame::OnEditReplace() {
  const bool opening = !m_pView->ReplaceDialog();
  m_pView->OpenReplaceDialog();
  CFindReplaceDlg* dialog = m_pView->ReplaceDialog();
  if (!opening || !dialog) return;
  // A new dialog takes the options bar's Regular Expression; an open one
  // keeps its own boxes.
  dialog->SetRegularExpression(IsOptionChecked(IDC_REGEXP));
  dialog->SetPrompts(m_services.prompts);
}

}  // namespace pellora
