#include "shell/main_frame.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "commands/command_ids.h"
#include "panes/command_table.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "panes/sts_mtr.h"
#include "platform/dir_choices.h"
#include "platform/qt/path_text.h"
#include "shell/command_ui.h"
#include "shell/field_text.h"
#include "shell/first_start.h"
#include "shell/help_window.h"
#include "shell/result_actions.h"
#include "shell/result_tips.h"
#include "shell/search_controller.h"
#include "shell/search_outcome.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

CMainFrame::CMainFrame()
    : m_search(std::make_unique<SearchController>(static_cast<ISearchHost&>(*this))) {
  setWindowTitle(QString::fromLatin1(kAppTitle));
  m_szCurrentPath = WorkingDirectory();
  m_router.SetBusyGate(this);
  m_router.SetBusyRules(&CommandBusyRule);
  RegisterCommands();
}

CMainFrame::~CMainFrame() {
  // The help window deletes itself when closed, which sets this QPointer to null, so only one that
  // still exists is deleted here.
  if (m_pHelp) delete m_pHelp;
}

std::string CMainFrame::WorkingDirectory() const {
  // By its bytes: the toolkit's own name for it may not name it.
  std::string dir = pellora::WorkingDirectory();
  // An empty answer means the directory could not be named; the root stands in, so the current
  // path is never empty.
  return dir.empty() ? std::string("/") : dir;
}

bool CMainFrame::OnCreate() {
  if (!OnCreateClient() || !CreateBars()) return false;
  m_router.SetChain({m_pView, this, m_pApp});
  m_services.meter = m_wndStatusBar;
  m_pView->SetServices(m_services);
  m_pView->SetBusyGate(this);
  m_pView->SetDiscardGuard([this] { return MayDiscardDocument(); });
  connect(m_wndOptionBar, &COptionBar::EnterPressed, this, &CMainFrame::OnOptionEnter);
  connect(m_wndOptionBar, &COptionBar::ExtEditUpdate, this, &CMainFrame::OnExtEditUpdate);
  connect(m_wndOptionBar, &COptionBar::ExtSelEndOk, this, &CMainFrame::OnExtSelEndOk);
  AcceptDrops();
  WatchCommandState();
  LoadSettings(true);
  RefreshDirList();
  UpdateCommandUi();
  // A new window is for typing what to find; without the options bar, the viewer has the keys.
  if (m_wndOptionDock->isHidden()) {
    m_pView->setFocus();
  } else {
    m_wndOptionBar->Combo(IDC_SEARCH_TEXT)->setFocus();
  }
  return true;
}

bool CMainFrame::OnCreateClient() {
  m_wndSplitMain = new QSplitter(Qt::Horizontal, this);
  m_wndSplitLeft = new QSplitter(Qt::Vertical, m_wndSplitMain);
  m_pView = new CFileView(m_wndSplitMain);
  m_pPathWnd = new CStatWnd(m_wndSplitLeft);
  m_wndSplitLists = new QSplitter(Qt::Vertical, m_wndSplitLeft);
  m_pDirList = new CListWnd(m_wndSplitLists);
  m_pResultList = new CListWnd(m_wndSplitLists);
  for (QSplitter* splitter : {m_wndSplitMain, m_wndSplitLeft, m_wndSplitLists}) {
    splitter->setChildrenCollapsible(true);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
  }
  setCentralWidget(m_wndSplitMain);
  m_pDirList->GetListBox()->setAccessibleName(QStringLiteral("Directory List"));
  m_pResultList->GetListBox()->setAccessibleName(QStringLiteral("Search List"));
  m_pPathWnd->setAccessibleName(QStringLiteral("Current Path"));

  m_pView->SetNotify(IDC_FILE_VIEW, this);
  m_pDirList->SetNotify(IDC_DIR_LIST, this);
  m_pResultList->SetNotify(IDC_RESULT_LIST, this);
  m_pResultActions =
      new ResultActions(m_pResultList->GetListBox(), &m_desktop, this,
                        [this](const std::string& text) { m_services.prompts->Tell(text); });
  m_pResultTips = new ResultTips(m_pResultList->GetListBox(), [this] { return LastSearch(); });
  m_pPathWnd->SetNotify(IDC_RESULT_LIST, this);
  connect(m_pPathWnd, &CStatWnd::ChangeDirectoryRequested, this,
          [this] { ExecuteCommand(ID_CHANGE_DIRECTORY); });
  connect(m_pView, &CFileView::TitleChanged, this, [this](const QString& title) {
    m_strViewTitle = title;
    UpdateCaption();
  });
  connect(m_pView, &CFileView::StatusText, this, [this](const QString& text) {
    if (m_wndStatusBar) m_wndStatusBar->SetPaneText(0, text);
  });
  ShowCurrentPath();
  return true;
}

bool CMainFrame::CreateBars() {
  m_commands = std::make_unique<CommandUi>(
      this, [this](int id) { return ExecuteCommand(id); },
      [this](int id) { return QueryCommand(id); });
  m_wndToolBar = m_commands->CreateToolBar();
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  // The buttons' tips show whenever the pointer rests on them, also while
  // another window has the keys.
  setAttribute(Qt::WA_AlwaysShowToolTips);

  m_wndStatusBar = new CStsMtr(this);
  setStatusBar(m_wndStatusBar);
  m_wndStatusBar->SetPaneText(0, QString::fromLatin1(kReadyText));
  connect(m_wndStatusBar, &QStatusBar::messageChanged, this, [this](const QString& text) {
    if (text.isEmpty()) m_wndStatusBar->SetPaneText(0, QString::fromLatin1(kReadyText));
  });

  m_wndOptionDock = new QToolBar(QStringLiteral("Options"), this);
  m_wndOptionDock->setObjectName(QStringLiteral("options"));
  m_wndOptionDock->setMovable(false);
  m_wndOptionBar = new COptionBar(m_wndOptionDock);
  m_wndOptionDock->addWidget(m_wndOptionBar);
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_wndOptionDock);
  setContextMenuPolicy(Qt::NoContextMenu);
  return true;
}

void CMainFrame::SetAppTarget(const CommandTarget* app) {
  m_pApp = app;
  m_router.SetChain({m_pView, this, m_pApp});
}

// Null returns to the frame's own desktop. The result actions are made in OnCreateClient, so this
// must come after it.
void CMainFrame::SetDesktop(IDesktop* desktop) {
  m_pResultActions->SetDesktop(desktop ? desktop : &m_desktop);
}

// Before OnCreate there is no viewer to tell; OnCreate passes these services on, with the status
// bar put in as the meter. A later call replaces the meter too.
void CMainFrame::SetServices(const Services& services) {
  m_services = services;
  if (m_pView) m_pView->SetServices(services);
}

bool CMainFrame::TryHold() {
  if (m_bBusy) return false;
  m_bBusy = true;
  PostCommandUiUpdate();
  return true;
}

// The flag is cleared first, so that what AfterBusy starts does not find the frame still busy.
void CMainFrame::Release() {
  m_bBusy = false;
  AfterBusy();
}

CmdUI CMainFrame::QueryCommand(int id) const {
  return m_router.Query(id);
}

bool CMainFrame::ExecuteCommand(int id) {
  bool ran = m_router.Execute(id);
  if (ran) UpdateCommandUi();
  return ran;
}

void CMainFrame::UpdateCommandUi() {
  if (!m_commands) return;
  m_commands->UpdateToolBar();
  m_wndStatusBar->SetPaneText(1, IndicatorText());
  UpdateCaption();
}

void CMainFrame::UpdateCaption() {
  QString caption = QString::fromLatin1(kAppTitle);
  // A closed viewer leaves the program's name alone.
  if (!m_strViewTitle.isEmpty()) {
    caption += QStringLiteral(" - ") + m_strViewTitle;
    const CFileBuf* doc = m_pView->Document();
    if (doc && doc->IsModified()) caption += QLatin1Char('*');
  }
  // The idle timer comes here several times a second; an unchanged title is not set again.
  if (caption != windowTitle()) setWindowTitle(caption);
}

QString CMainFrame::IndicatorText() const {
  if (!m_pView || !m_pView->Document()) return QString();
  return QStringLiteral("%1[%2/%3]")
      .arg(PathText(m_szCurrentFile))
      .arg(m_pView->GetTopLine() + 1)
      .arg(m_pView->GetLineCount());
}

void CMainFrame::OnNotify(int id, int code) {
  // A pick in a list would show another file: refused while busy, as the
  // commands that test the flag are.
  if (id == IDC_DIR_LIST && code == kSelChange) {
    // The rule only tests the flag. Holding it here would make DisplayFile, which takes its own
    // hold, refuse to show the picked file.
    RunWithRule(*this, BusyRule::kTests, [this] { OnDirSelChange(); });
  } else if (id == IDC_RESULT_LIST && code == kSelChange) {
    RunWithRule(*this, BusyRule::kTests, [this] { OnResultSelChange(); });
  } else if (id == IDC_FILE_VIEW && code == kWordPicked) {
    OnViewPickedWord();
  } else if (id == IDC_SEARCH_DLG && code == kSearchCancelled) {
    OnSearchCancelled();
  }
}

void CMainFrame::ShowCurrentPath() {
  QString path = PathText(m_szCurrentPath);
  if (m_pPathWnd) m_pPathWnd->SetText(path);
}

// The path is read back from the system, so the field, the pane and the list show where the
// process really is. It must be set before RefreshDirList, which lists the current path.
void CMainFrame::AdoptWorkingDirectory() {
  m_szCurrentPath = WorkingDirectory();
  m_wndOptionBar->Combo(IDC_PATHS)->setEditText(CurrentPathField(m_szCurrentPath));
  ShowCurrentPath();
  RefreshDirList();
}

void CMainFrame::AfterBusy() {
  // What the command changed shows once it is over, without a command of the user's.
  PostCommandUiUpdate();
  if (m_bCloseHeld) {
    m_bCloseHeld = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_bBusy) {
    // The running command pumps events; the window closes when it ends. A
    // search is cancelled first, as its Cancel button would.
    m_search->Cancel();
    m_bCloseHeld = true;
    event->ignore();
    return;
  }
  if (!MayDiscardDocument()) {
    event->ignore();
    return;
  }
  SaveSettings();
  // The floating windows go with the frame, which hiding alone would leave up.
  if (m_pHelp) m_pHelp->close();
  if (m_pRuler) m_pRuler->close();
  event->accept();
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!m_bShown) {
    m_bShown = true;
    KeepWholeOnScreen();
    ApplyPaneSizes();
  }
}

void CMainFrame::KeepWholeOnScreen() {
  // The frame around the window is known once it is shown; all of it goes
  // on the screen, at the size the bars need at the least.
  const QRect inner = geometry();
  const QRect outer = frameGeometry();
  const QSize least = minimumSizeHint().expandedTo(minimumSize());
  const QRect wanted(outer.topLeft(), outer.size() + least.expandedTo(inner.size()) - inner.size());
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  const QRect kept = KeptOnScreen(wanted, areas);
  if (kept == outer) return;
  setGeometry(kept.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                            inner.right() - outer.right(), inner.bottom() - outer.bottom()));
}

void CMainFrame::ApplyPaneSizes() {
  // The first pane of each splitter takes its ideal size and the last the
  // rest. A splitter too short for both ideals shares itself in their
  // proportion, so neither pane vanishes, and a first pane that is open keeps
  // the least its text needs.
  auto apply = [](QSplitter* splitter, int first, int last, int least) {
    const int length =
        splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    const int total = std::max(0, length - splitter->handleWidth());
    first = std::max(0, first);
    last = std::max(0, last);
    int size = first;
    if (first + last > total)
      size = static_cast<int>(static_cast<long long>(total) * first / (first + last));
    if (first > 0) size = std::max(size, std::min({least, first, total}));
    splitter->setSizes({size, total - size});
  };
  apply(m_wndSplitMain, m_paneSizes.msgPaneC, m_paneSizes.filePane, 0);
  apply(m_wndSplitLeft, std::max(m_paneSizes.msgPane, PathPaneLeast()),
        m_paneSizes.dirPane + m_paneSizes.searchPane, PathPaneLeast());
  apply(m_wndSplitLists, m_paneSizes.dirPane, m_paneSizes.searchPane, 0);
}

int CMainFrame::PathPaneLeast() const {
  return m_paneSizes.msgPane > 0 ? m_pPathWnd->minimumSizeHint().height() : 0;
}

bool CMainFrame::DisplayFile(const std::string& path, LineIndex line, bool remember) {
  // Not only a command: list picks, the settings reader and other commands
  // show files too, so it keeps its own hold.
  bool shown = false;
  RunWithRule(*this, BusyRule::kHolds, [&] { shown = ShowFile(path, line, remember); });
  return shown;
}

void CMainFrame::PassViewOptions() {
  m_pView->SetOptions(m_display);
}

bool CMainFrame::ShowFile(const std::string& path, LineIndex line, bool remember) {
  if (!MayDiscardDocument()) return false;
  if (remember && !m_szCurrentFile.empty()) {
    m_History.Record(m_szCurrentFile, m_pView->GetTopLine());
  }
  m_szCurrentFile = path;
  PassViewOptions();
  // An empty name closes the viewer: nothing failed to open.
  if (!m_pView->OpenFile(path, line) && !path.empty()) {
    const QString why = OpenFailureText(path, m_pView->OpenError());
    if (!why.isEmpty()) m_wndStatusBar->SetPaneText(0, why);
  }
  return true;
}

}  // namespace pellora
