/*
 * Binds command ids to the frame's handlers and holds the handlers for opening a file, the view
 * settings, help and moving between panes. ExecuteCommand reaches them through the router. The
 * handlers change the widgets or the frame's display settings, and the check marks are read back
 * from that same state, so no second copy has to be kept in step. Opening a file goes from the
 * chooser through OpenChosenFile to DisplayFile, and only then moves the working directory.
 */
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QToolBar>
#include <filesystem>

#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/path_text.h"
#include "shell/help_window.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

// The font dialog lists installed faces only: a face drawn by a stand-in
// (Arial by Liberation Sans) is offered under the stand-in's name, or the
// dialog would start at the toolkit's default.
QFont AsInstalled(QFont font) {
  // QFontInfo tells the family the toolkit really draws with; only the family is replaced, so size
  // and style stay as asked.
  font.setFamily(QFontInfo(font).family());
  return font;
}

}  // namespace

// Runs in the constructor, before OnCreate makes the panes and bars: the widget pointers are still
// null here, so they may be used only inside the lambdas, which read them when a command runs.
void CMainFrame::RegisterCommands() {
  OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommand(ID_RESET_SEARCH_DATA, [this] { OnResetSearchData(); });

  // isHidden tells whether the bar itself was hidden, so it is right even while the whole window
  // is not yet shown, when isVisible would be false for every bar.
  OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(m_wndToolBar->isHidden()); });
  OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CmdUI& ui) { ui.SetCheck(!m_wndToolBar->isHidden()); });
  OnCommand(ID_VIEW_STATUS_BAR, [this] { m_wndStatusBar->setVisible(m_wndStatusBar->isHidden()); });
  OnUpdateCommand(ID_VIEW_STATUS_BAR,
                  [this](CmdUI& ui) { ui.SetCheck(!m_wndStatusBar->isHidden()); });
  OnCommand(ID_VIEW_LINE_NUMBERS, [this] { OnViewLineNumbers(); });
  OnUpdateCommand(ID_VIEW_LINE_NUMBERS, [this](CmdUI& ui) { ui.SetCheck(m_display.lineNumbers); });
  OnCommand(ID_VIEW_SHOW_FIRST_HIT, [this] { OnViewShowFirstHit(); });
  OnUpdateCommand(ID_VIEW_SHOW_FIRST_HIT, [this](CmdUI& ui) { ui.SetCheck(m_bShowFirstHit); });
  OnCommand(ID_VIEW_OPTIONS, [this] { OnViewOptions(); });
  OnUpdateCommand(ID_VIEW_OPTIONS,
                  [this](CmdUI& ui) { ui.SetCheck(!m_wndOptionDock->isHidden()); });
  OnCommand(ID_VIEW_FONT, [this] { OnViewFont(); });
  OnCommand(ID_VIEW_RULER, [this] { OnViewRuler(); });
  OnCommand(ID_NEXT_PANE, [this] { OnNextPane(true); });
  OnCommand(ID_PREV_PANE, [this] { OnNextPane(false); });
  OnCommand(ID_HELP_INDEX, [this] { OnHelpIndex(); });
  RegisterHistoryCommands();
  RegisterFileCommands();
  RegisterSearchCommands();
  RegisterEditCommands();
  RegisterDialogCommands();
  RegisterRecordCommands();
  RegisterTranslateCommands();
  RegisterPrintCommands();
  RegisterEnablingRules();
}

void CMainFrame::OnFileOpen() {
  QString chosen = m_pChooser ? m_pChooser->ChooseFileToOpen(this)
                              : QFileDialog::getOpenFileName(this, QStringLiteral("Select a File"),
                                                             QString(), QStringLiteral("all (*)"));
  if (chosen.isEmpty()) return;
  // The name's bytes are worked on from here: the toolkit's paths may not name the file.
  OpenChosenFile(PickedPathBytes(chosen));
}

bool CMainFrame::OpenChosenFile(const std::string& path) {
  std::filesystem::path file(path);
  // Made absolute while the old working directory still holds: from /a/b, "../c.txt" becomes
  // /a/b/../c.txt, then /a/c.txt.
  if (file.is_relative()) file = WorkingDirectory() / file;
  file = file.lexically_normal();
  if (!DisplayFile(file.native(), 0, true)) return false;
  // Open moves the working directory to the file's, and the frame adopts it.
  std::error_code ec;
  // With an error code this does not throw; if the move fails, the frame adopts the directory the
  // process is still in.
  std::filesystem::current_path(file.parent_path(), ec);
  AdoptWorkingDirectory();
  return true;
}

void CMainFrame::OnViewLineNumbers() {
  m_display.lineNumbers = !m_display.lineNumbers;
  PassViewOptions();
  m_pView->viewport()->update();
}

void CMainFrame::OnViewOptions() {
  m_wndOptionDock->setVisible(m_wndOptionDock->isHidden());
}

void CMainFrame::OnViewFont() {
  const QFont initial = AsInstalled(FontFromLogFont(m_display.font));
  std::optional<QFont> chosen;
  if (m_pFontChooser) {
    chosen = m_pFontChooser->ChooseFont(initial, this);
  } else {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, this);
    if (ok) chosen = font;
  }
  if (chosen) m_display.font = LogFontFromFont(*chosen, m_display.font);
  m_pView->SetViewFont(&m_display.font);
}

void CMainFrame::OnHelpIndex() {
  // The QPointer turns null when the window is deleted, so a window that still exists is reused.
  if (!m_pHelp) m_pHelp = new CHelpWindow(this);
  m_pHelp->show();
  m_pHelp->raise();
  m_pHelp->activateWindow();
}

void CMainFrame::OnNextPane(bool forward) {
  // The panes in the order F6 visits them.
  QWidget* panes[] = {m_pDirList->GetListBox(), m_pResultList->GetListBox(), m_pView};
  constexpr int n = 3;
  int current = -1;
  for (int i = 0; i < n; ++i) {
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit on a child inside a pane, which counts as that pane.
    if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) current = i;
  }
  // Adding n - 1 steps back without going negative: from pane 0, (0 + 2) % 3 is 2. With the focus
  // outside the panes, forward starts at the first and backward at the last.
  int next = current < 0 ? (forward ? 0 : n - 1) : (current + (forward ? 1 : n - 1)) % n;
  panes[next]->setFocus(Qt::TabFocusReason);
}

}  // namespace pellora
