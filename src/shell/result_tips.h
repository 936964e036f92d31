#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "match/match_options.h"

namespace pellora {

class CListBox;

// The tip of a results-list entry: the first three lines where the search's
// hits begin, numbered ("12: text"). Read off the GUI thread from the first
// 4 MiB of the file when the user asks, so the list never waits; a file
// that is gone or unreadable has no tip, and nothing is said about it.
class ResultTips : public QObject {
  Q_OBJECT

 public:
  using KeyFn = std::function<std::optional<MatchOptions>()>;
  // key gives the search whose hits the tips show, or nothing.
  ResultTips(CListBox* list, KeyFn key);
  ~ResultTips() override;  // waits for a read under way

  // The tip's text for an entry, read here; empty without hit lines.
  static QString TipText(const std::string& path, const MatchOptions& key);
  bool IsReading() const { return m_nPending > 0; }

 Q_SIGNALS:
  // A read the user still waits for has ended; tip is empty when it found nothing.
  void TipReady(const QString& path, const QString& tip);

 private:
  void Request(int row, const QPoint& globalPos);
  void Deliver(int request, const QString& path, const QString& tip, const QPoint& globalPos);

  CListBox* m_list;
  KeyFn m_key;
  int m_nLatest = 0;   // the request whose tip is wanted
  int m_nPending = 0;  // reads not yet delivered
  QThreadPool m_pool;  // last: it waits for its work before the rest goes
};

}  // namespace pellora
