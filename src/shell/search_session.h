#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "search/search_engine.h"

namespace pellora {

class CListBox;

// The window's side of one running search: the engine works on its own
// threads while Run keeps the event loop going, putting the hits into the
// results list in batches and reporting the progress line a few times a second.
class SearchSession : public QObject, public ISearchListener {
  Q_OBJECT

 public:
  // The switches must outlive the session; results must stay while it runs.
  SearchSession(SearchCriteria criteria, const SearchSwitches& switches, CListBox* results,
                QObject* parent = nullptr);
  ~SearchSession() override;

  // Starts the search and returns when it is over, every hit in the list.
  void Run();
  // Ends the walk soon; Run then returns with the hits found so far.
  void Cancel();
  bool LastRootListed() const;
  // The errno of root index when it could not be read (SearchEngine::RootError).
  int RootError(std::size_t index) const;
  // The files the pattern was too complex for, in the order they were met;
  // complete once Run has returned.
  const std::vector<std::string>& NotSearched() const { return m_notSearched; }

  // Worker threads.
  void OnHitsReady() override;
  void OnSearchFinished() override;

 Q_SIGNALS:
  // The directory or file the search is at, at most 30 times a second.
  void StatusChanged(const QString& text);

 private:
  void HitsReady();
  void DrainHits();
  void ShowProgress();
  void Finish();

  std::unique_ptr<SearchEngine> m_engine;
  CListBox* m_results;
  QTimer m_ticker;  // the progress line
  QTimer m_batch;   // the next batch of hits, when the last one was recent
  QElapsedTimer m_sinceDrain;
  QEventLoop m_loop;
  bool m_bFinished = false;
  QString m_status;
  std::vector<std::string> m_notSearched;
};

}  // namespace pellora
