#pragma once

#include <QPointer>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "match/match_options.h"
#include "search/search_engine.h"
#include "shell/searching_dlg.h"

namespace pellora {

class ISearchHost;
class SearchSession;

// The multi-file search of the main window: samples the criteria from the
// options bar, shows the progress dialog, runs one search to its end and
// tells how it went. The caller holds the busy flag around each search.
class SearchController {
 public:
  explicit SearchController(ISearchHost& host);
  ~SearchController();
  SearchController(const SearchController&) = delete;
  SearchController& operator=(const SearchController&) = delete;

  // The directory of the file shown, or the working directory without one.
  void OnSearchCurrentDir();
  void OnSearchPaths();
  // The progress dialog was cancelled: the walk ends soon, keeping its hits.
  void OnSearchCancelled();
  // Cancels the running search as its Cancel button would; nothing when none runs.
  void Cancel();

  bool IsSearching() const { return m_pSearch != nullptr; }
  // The open progress dialog; null once cancelled and when no search runs.
  CSearchingDlg* SearchDialog() const { return m_pSearchDlg; }
  // The search's worker threads; 0 is one per core.
  void SetSearchThreads(int threads) { m_nSearchThreads = threads; }
  // The text and switches of the search that filled the results list.
  const std::optional<MatchOptions>& LastSearch() const { return m_lastSearch; }

 private:
  // The first steps of both searches: false when the command ends there,
  // with no text or a pattern refused.
  bool BeginSearch(const QString& caption);
  // The search text with the options bar's boxes as they are now.
  MatchOptions SampledMatch() const;
  void OpenSearchDialog(const QString& caption);
  void CloseSearchDialog();
  // Runs one search of the roots to its end.
  void RunSearch(std::vector<std::string> roots);
  SearchCriteria Criteria(std::vector<std::string> roots) const;
  // The status bar's word on a search that has ended.
  void TellSearchOutcome(const SearchSession& session, const std::vector<std::string>& roots,
                         bool cancelled);

  ISearchHost& m_host;
  // The progress dialog, null once cancelled; the session while it runs.
  QPointer<CSearchingDlg> m_pSearchDlg;
  SearchSession* m_pSearch = nullptr;
  // The criteria sampled at the start, and the switches the threads read.
  std::string m_szSearchText;
  std::string m_szExtensions;
  SearchSwitches m_switches;
  std::optional<MatchOptions> m_lastSearch;
  int m_nSearchThreads = 0;
};

}  // namespace pellora
