#include "shell/search_controller.h"

#include <QCheckBox>

#include "commands/command_ids.h"
#include "dialogs/pattern_check.h"
#include "panes/list_wnd.h"
#include "search/split_list.h"
#include "shell/field_limits.h"
#include "shell/search_host.h"
#include "shell/search_outcome.h"
#include "shell/search_session.h"

namespace pellora {

using namespace cmd;

namespace {

constexpr int kResultExtent = 600;

// The directory part of a file name with its '/', or empty when it has none.
std::string DirectoryPart(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool IsChecked(const ISearchHost& host, int id) {
  const QCheckBox* box = host.SearchBox(id);
  return box && box->isChecked();
}

}  // namespace

SearchController::SearchController(ISearchHost& host) : m_host(host) {}

SearchController::~SearchController() = default;

bool SearchController::BeginSearch(const QString& caption) {
  m_szSearchText = m_host.SearchField(IDC_SEARCH_TEXT, kTextBuffer);
  if (m_szSearchText.empty()) return false;
  // Told before any file is read, and the last results stay.
  if (!AcceptPattern(SampledMatch(), MatchFlavor::kFileScan, m_host.SearchPrompts())) return false;
  OpenSearchDialog(caption);
  return true;
}

MatchOptions SearchController::SampledMatch() const {
  MatchOptions match;
  match.text = m_szSearchText;
  match.matchCase = IsChecked(m_host, IDC_CHECK_CASE);
  match.wholeWord = IsChecked(m_host, IDC_WHOLE_WORDS);
  match.regex = IsChecked(m_host, IDC_REGEXP);
  return match;
}

void SearchController::OnSearchCurrentDir() {
  if (!BeginSearch(QStringLiteral("Searching current File's directory"))) return;
  // An empty extension text still walks the directories, testing no file.
  m_szExtensions = LowerAscii(m_host.SearchField(IDC_EXTENSIONS, kTextBuffer));
  // Without a file, or with the search list, the working directory.
  std::string start = DirectoryPart(m_host.ShownFile());
  if (start.empty()) start = m_host.WorkingDir();
  RunSearch({std::move(start)});
}

void SearchController::OnSearchPaths() {
  if (!BeginSearch(QStringLiteral("Searching specified directories"))) return;
  m_szExtensions = m_host.SearchField(IDC_EXTENSIONS, kTextBuffer);
  if (m_szExtensions.empty()) {
    // Nothing is searched and the results of the last search stay.
    CloseSearchDialog();
    return;
  }
  m_szExtensions = LowerAscii(m_szExtensions);
  // Only '!' items give no root: as with an empty field, nothing is walked.
  RunSearch(PathItems(m_host.SearchField(IDC_PATHS, kPathsBuffer)));
}

SearchCriteria SearchController::Criteria(std::vector<std::string> roots) const {
  SearchCriteria criteria;
  criteria.match = SampledMatch();
  criteria.extensions = ExtensionItems(m_szExtensions);
  criteria.roots = std::move(roots);
  // The '!' items of the paths field hold for either search.
  criteria.excludedDirs = SplitPaths(m_host.SearchField(IDC_PATHS, kPathsBuffer)).excludedDirs;
  criteria.threads = m_nSearchThreads;
  return criteria;
}

void SearchController::RunSearch(std::vector<std::string> roots) {
  SearchCriteria criteria = Criteria(roots);
  CListBox* results = m_host.SearchResults();
  results->ResetContent();
  results->SetHorizontalExtent(0);

  // Whole Words and Deep Search act at once when flipped during the search.
  m_switches.wholeWords.store(criteria.match.wholeWord);
  m_switches.deepSearch.store(IsChecked(m_host, IDC_DEEP_SEARCH));
  m_lastSearch = criteria.match;
  SearchSession session(std::move(criteria), m_switches, results);
  if (QCheckBox* box = m_host.SearchBox(IDC_WHOLE_WORDS))
    QObject::connect(box, &QCheckBox::toggled, &session,
                     [this](bool on) { m_switches.wholeWords.store(on); });
  if (QCheckBox* box = m_host.SearchBox(IDC_DEEP_SEARCH))
    QObject::connect(box, &QCheckBox::toggled, &session,
                     [this](bool on) { m_switches.deepSearch.store(on); });
  QObject::connect(&session, &SearchSession::StatusChanged, &session, [this](const QString& text) {
    if (m_pSearchDlg) m_pSearchDlg->SetStatus(text);
  });

  m_pSearch = &session;
  m_host.SearchStateChanged();
  session.Run();
  m_pSearch = nullptr;
  // Flipped during the search, Whole Words ruled the files scanned last.
  m_lastSearch->wholeWord = m_switches.wholeWords.load();
  if (results->GetCount() > 0 && session.LastRootListed())
    results->SetHorizontalExtent(kResultExtent);
  const bool cancelled = !m_pSearchDlg;
  CloseSearchDialog();
  TellSearchOutcome(session, roots, cancelled);
  m_host.SearchStateChanged();
}

void SearchController::TellSearchOutcome(const SearchSession& session,
                                         const std::vector<std::string>& roots, bool cancelled) {
  SearchOutcome outcome;
  outcome.files = m_host.SearchResults()->GetCount();
  outcome.text = m_szSearchText;
  outcome.regex = m_lastSearch && m_lastSearch->IsRegex();
  outcome.cancelled = cancelled;
  outcome.notSearched = session.NotSearched();
  for (std::size_t i = 0; i < roots.size() && outcome.unreadRoot.empty(); ++i)
    if (session.RootError(i) != 0) outcome.unreadRoot = roots[i];
  m_host.TellSearchStatus(SearchOutcomeText(outcome));
}

void SearchController::OpenSearchDialog(const QString& caption) {
  auto* dialog =
      new CSearchingDlg(IDC_SEARCH_DLG, m_host.SearchDialogOwner(), m_host.SearchDialogParent());
  dialog->setWindowTitle(caption);
  dialog->SetStatus(QStringLiteral("Searching..."));
  dialog->show();
  m_pSearchDlg = dialog;
}

void SearchController::CloseSearchDialog() {
  if (CSearchingDlg* dialog = m_pSearchDlg) {
    m_pSearchDlg = nullptr;
    dialog->DestroyWindow();
  }
}

void SearchController::OnSearchCancelled() {
  m_pSearchDlg = nullptr;
  if (m_pSearch) m_pSearch->Cancel();
}

void SearchController::Cancel() {
  if (m_pSearchDlg) m_pSearchDlg->OnCancel();
}

}  // namespace pellora
