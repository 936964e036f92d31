/*
 * Joins the frame and its search controller in both directions. Commands and queries about
 * searching are forwarded to m_search, and the later functions lend it the frame's fields, boxes,
 * results list, status pane and prompts. The forwarding functions do not test m_search, so it must
 * exist before they are called.
 */
#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "shell/main_frame.h"
#include "shell/search_controller.h"

namespace pellora {

using namespace cmd;

namespace {

// GetOptionText returns at most 7 bytes for this and drops a split character whole, so a limit too
// small would make a filled field look empty.
constexpr std::size_t kAnyChars = 8;  // enough for one character of any field

bool HasOptionText(const CMainFrame& frame, int id) {
  return !frame.GetOptionText(id, kAnyChars).empty();
}

}  // namespace

void CMainFrame::RegisterSearchCommands() {
  OnCommand(ID_SEARCH_CURRENT_DIR, [this] { OnSearchCurrentDir(); });
  OnUpdateCommand(ID_SEARCH_CURRENT_DIR, [this](CmdUI& ui) {
    ui.Enable(HasOptionText(*this, IDC_SEARCH_TEXT) && HasOptionText(*this, IDC_EXTENSIONS));
  });
  OnCommand(ID_SEARCH_PATHS, [this] { OnSearchPaths(); });
  OnUpdateCommand(ID_SEARCH_PATHS, [this](CmdUI& ui) {
    // The paths are an extra condition here; the search of the current directory does without
    // them.
    ui.Enable(HasOptionText(*this, IDC_SEARCH_TEXT) && HasOptionText(*this, IDC_EXTENSIONS) &&
              HasOptionText(*this, IDC_PATHS));
  });
}

void CMainFrame::OnSearchCurrentDir() {
  m_search->OnSearchCurrentDir();
}

void CMainFrame::OnSearchPaths() {
  m_search->OnSearchPaths();
}

void CMainFrame::OnSearchCancelled() {
  m_search->OnSearchCancelled();
}

bool CMainFrame::IsSearching() const {
  return m_search->IsSearching();
}

CSearchingDlg* CMainFrame::SearchDialog() const {
  return m_search->SearchDialog();
}

void CMainFrame::SetSearchThreads(int threads) {
  m_search->SetSearchThreads(threads);
}

// The value may be empty, so a caller tests it before use, as OnResultSelChange does.
const std::optional<MatchOptions>& CMainFrame::LastSearch() const {
  return m_search->LastSearch();
}

// ---- what the search reads and tells through the frame ----

std::string CMainFrame::SearchField(int id, std::size_t maxCount) const {
  return GetOptionText(id, maxCount);
}

QCheckBox* CMainFrame::SearchBox(int id) const {
  // Null when the options bar does not exist; the caller has to allow for that.
  return m_wndOptionBar ? m_wndOptionBar->Check(id) : nullptr;
}

CListBox* CMainFrame::SearchResults() const {
  return m_pResultList->GetListBox();
}

void CMainFrame::TellSearchStatus(const QString& text) {
  // Pane 0 also carries the message about copied paths, so whichever text comes later replaces the
  // other.
  m_wndStatusBar->SetPaneText(0, text);
}

std::string CMainFrame::ShownFile() const {
  return m_szCurrentFile;
}

std::string CMainFrame::WorkingDir() const {
  return WorkingDirectory();
}

QWidget* CMainFrame::SearchDialogParent() {
  return this;
}

INotifyTarget* CMainFrame::SearchDialogOwner() {
  return this;
}

void CMainFrame::SearchStateChanged() {
  // Posted, not called directly, so the refresh runs after the search's own call has returned to
  // the event loop.
  PostCommandUiUpdate();
}

IPrompts& CMainFrame::SearchPrompts() {
  return *m_services.prompts;
}

}  // namespace pellora
