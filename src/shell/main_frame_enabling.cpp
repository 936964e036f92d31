#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTimer>

#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

bool HoldsTextDocument(const CFileView* view) {
  return view && view->Document() && view->Document()->IsText();
}

// How often the commands' states are refreshed besides the changes they are told of.
constexpr int kSafetyRefreshMs = 150;

}  // namespace

// The toolbar, the position indicator and the caption follow the state they
// read as it changes; a burst of changes within one turn costs one refresh.
void CMainFrame::WatchCommandState() {
  // Other programs change the clipboard too; the toolbar follows at once.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &CMainFrame::UpdateCommandUi);
  connect(m_pView, &CFileView::TitleChanged, this, &CMainFrame::PostCommandUiUpdate);
  connect(m_pView, &CFileView::SelectionChanged, this, &CMainFrame::PostCommandUiUpdate);
  for (int id : {IDC_SEARCH_TEXT, IDC_PATHS, IDC_EXTENSIONS})
    connect(m_wndOptionBar->Combo(id), &QComboBox::currentTextChanged, this,
            &CMainFrame::PostCommandUiUpdate);
  // Scrolling moves the viewer's top line, which the position indicator
  // shows, without a word to the frame; a refresh costs a microsecond or two.
  m_pUiTimer = new QTimer(this);
  connect(m_pUiTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUi);
  m_pUiTimer->start(kSafetyRefreshMs);
}

void CMainFrame::PostCommandUiUpdate() {
  if (m_bUiUpdatePosted) return;
  m_bUiUpdatePosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_bUiUpdatePosted = false;
        UpdateCommandUi();
      },
      Qt::QueuedConnection);
}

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
