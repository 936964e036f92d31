#include <QCheckBox>

#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "panes/sts_mtr.h"
#include "search/split_list.h"
#include "shell/field_limits.h"
#include "shell/main_frame.h"
#include "shell/search_outcome.h"
#include "shell/search_session.h"

namespace pellora {

using namespace cmd;

namespace {

constexpr std::size_t kAnyChars = 8;  // enough for one character of any field
constexpr int kResultExtent = 600;

bool HasOptionText(const CMainFrame& frame, int id) {
  return !frame.GetOptionText(id, kAnyChars).empty();
}

// The directory part of a file name with its '/', or empty when it has none.
std::string DirectoryPart(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

void CMainFrame::RegisterSearchCommands() {
  OnCommand(ID_SEARCH_CURRENT_DIR, [this] { OnSearchCurrentDir(); });
  OnUpdateCommand(ID_SEARCH_CURRENT_DIR, [this](CmdUI& ui) {
    ui.Enable(HasOptionText(*this, IDC_SEARCH_TEXT) && HasOptionText(*this, IDC_EXTENSIONS));
  });
  OnCommand(ID_SEARCH_PATHS, [this] { OnSearchPaths(); });
  OnUpdateCommand(ID_SEARCH_PATHS, [this](CmdUI& ui) {
    ui.Enable(HasOptionText(*this, IDC_SEARCH_TEXT) && HasOptionText(*this, IDC_EXTENSIONS) &&
              HasOptionText(*this, IDC_PATHS));
  });
}

bool CMainFrame::BeginSearch(const QString& caption) {
  m_szSearchText = GetOptionText(IDC_SEARCH_TEXT, kTextBuffer);
  if (m_szSearchText.empty()) return false;
  OpenSearchDialog(caption);
  m_bCheckCase = IsOptionChecked(IDC_CHECK_CASE);
  return true;
}

void CMainFrame::OnSearchCurrentDir() {
  if (!BeginSearch(QStringLiteral("Searching current File's directory"))) return;
  // An empty extension text still walks the directories, testing no file.
  m_szExtensions = LowerAscii(GetOptionText(IDC_EXTENSIONS, kTextBuffer));
  // Without a file, or with the search list, the working directory, named in
  // full so that the results are full paths.
  std::string start = DirectoryPart(m_szCurrentFile);
  if (start.empty()) start = WorkingDirectory();
  RunSearch({std::move(start)});
}

void CMainFrame::OnSearchPaths() {
  if (!BeginSearch(QStringLiteral("Searching specified directories"))) return;
  m_szExtensions = GetOptionText(IDC_EXTENSIONS, kTextBuffer);
  if (m_szExtensions.empty()) {
    // Nothing is searched and the results of the last search stay.
    CloseSearchDialog();
    return;
  }
  m_szExtensions = LowerAscii(m_szExtensions);
  // Only '!' items give no root: as with an empty field, nothing is walked.
  RunSearch(PathItems(GetOptionText(IDC_PATHS, kPathsBuffer)));
}

void CMainFrame::RunSearch(std::vector<std::string> roots) {
  SearchCriteria criteria;
  criteria.text = m_szSearchText;
  criteria.checkCase = m_bCheckCase;
  criteria.extensions = ExtensionItems(m_szExtensions);
  criteria.roots = roots;
  // The '!' items of the paths field hold for either search.
  criteria.excludedDirs = SplitPaths(GetOptionText(IDC_PATHS, kPathsBuffer)).excludedDirs;
  criteria.threads = m_nSearchThreads;
  CListBox* results = m_pResultList->GetListBox();
  results->ResetContent();
  results->SetHorizontalExtent(0);

  // Whole Words and Deep Search act at once when flipped during the search.
  m_switches.wholeWords.store(IsOptionChecked(IDC_WHOLE_WORDS));
  m_switches.deepSearch.store(IsOptionChecked(IDC_DEEP_SEARCH));
  m_lastSearch = SearchKey{m_szSearchText, m_bCheckCase, m_switches.wholeWords.load()};
  SearchSession session(std::move(criteria), m_switches, results);
  connect(m_wndOptionBar->Check(IDC_WHOLE_WORDS), &QCheckBox::toggled, &session,
          [this](bool on) { m_switches.wholeWords.store(on); });
  connect(m_wndOptionBar->Check(IDC_DEEP_SEARCH), &QCheckBox::toggled, &session,
          [this](bool on) { m_switches.deepSearch.store(on); });
  connect(&session, &SearchSession::StatusChanged, this, [this](const QString& text) {
    if (m_pSearchDlg) m_pSearchDlg->SetStatus(text);
  });

  m_pSearch = &session;
  session.Run();
  m_pSearch = nullptr;
  // Flipped during the search, Whole Words ruled the files scanned last.
  m_lastSearch->wholeWords = m_switches.wholeWords.load();
  if (results->GetCount() > 0 && session.LastRootListed())
    results->SetHorizontalExtent(kResultExtent);
  const bool cancelled = !m_pSearchDlg;
  CloseSearchDialog();
  TellSearchOutcome(session, roots, cancelled);
}

void CMainFrame::TellSearchOutcome(const SearchSession& session,
                                   const std::vector<std::string>& roots, bool cancelled) {
  SearchOutcome outcome;
  outcome.files = m_pResultList->GetListBox()->GetCount();
  outcome.text = m_szSearchText;
  outcome.cancelled = cancelled;
  for (std::size_t i = 0; i < roots.size() && outcome.unreadRoot.empty(); ++i)
    if (session.RootError(i) != 0) outcome.unreadRoot = roots[i];
  m_wndStatusBar->SetPaneText(0, SearchOutcomeText(outcome));
}

void CMainFrame::OpenSearchDialog(const QString& caption) {
  auto* dialog = new CSearchingDlg(IDC_SEARCH_DLG, this, this);
  dialog->setWindowTitle(caption);
  dialog->SetStatus(QStringLiteral("Searching..."));
  dialog->show();
  m_pSearchDlg = dialog;
}

void CMainFrame::CloseSearchDialog() {
  if (CSearchingDlg* dialog = m_pSearchDlg) {
    m_pSearchDlg = nullptr;
    dialog->DestroyWindow();
  }
}

void CMainFrame::OnSearchCancelled() {
  m_pSearchDlg = nullptr;
  if (m_pSearch) m_pSearch->Cancel();
}

}  // namespace pellora
