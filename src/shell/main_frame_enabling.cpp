#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

bool HoldsTextDocument(const CFileView* view) {
  return view && view->Document() && view->Document()->IsText();
}

}  // namespace

// The enabling rules of the File, Edit and Ruler commands. A rule decides only for a
// command that some window handles; the others stay disabled.
void CMainFrame::RegisterEnablingRules() {
  auto fileShown = [this](CmdUI& ui) { ui.Enable(!m_szCurrentFile.empty()); };
  for (int id : {ID_CLOSE_FILE, ID_FILE_DELETE, ID_SAVE_SELECTION_AS, ID_FIND_FIRST, ID_FIND_NEXT})
    OnUpdateCommand(id, fileShown);

  OnUpdateCommand(ID_EDIT_CLEAR,
                  [this](CmdUI& ui) { ui.Enable(m_pView && m_pView->IsSelActive()); });
  OnUpdateCommand(ID_CLEAR_CLIPBOARD,
                  [this](CmdUI& ui) { ui.Enable(m_services.clipboard->HasAnyData()); });

  auto textShown = [this](CmdUI& ui) { ui.Enable(HoldsTextDocument(m_pView)); };
  for (int id : {ID_FIND_DELETE, ID_COLUMN_REPLACE, ID_EDIT_REPLACE})
    OnUpdateCommand(id, textShown);

  // Paste into an empty viewer makes a document of its own.
  OnUpdateCommand(ID_EDIT_PASTE, [this](CmdUI& ui) {
    const bool empty = !m_pView || !m_pView->Document();
    ui.Enable(m_services.clipboard->HasText() && (empty || HoldsTextDocument(m_pView)));
  });
  // Cut is enabled exactly when Append is, although it reads no clipboard.
  auto textAndClipboard = [this](CmdUI& ui) {
    ui.Enable(HoldsTextDocument(m_pView) && m_services.clipboard->HasText());
  };
  for (int id : {ID_EDIT_APPEND, ID_EDIT_CUT}) OnUpdateCommand(id, textAndClipboard);

  // At most one ruler: the command waits for the open one to go.
  OnUpdateCommand(ID_VIEW_RULER, [this](CmdUI& ui) { ui.Enable(!m_pRuler); });

  OnUpdateCommand(ID_PRINT_SEARCH_LIST, [this](CmdUI& ui) {
    ui.Enable(m_pResultList && m_pResultList->GetListBox()->GetCount() > 0);
  });
}

}  // namespace pellora
