#pragma once

#include <QDialog>
#include <deque>
#include <optional>

#include "search/file_history.h"

class QListWidget;

namespace pellora {

// The History dialog: one "name[line]" line per entry, oldest first, the
// newest selected. OK, Enter or a double-click chooses the selected entry.
class CHistoryDlg : public QDialog {
  Q_OBJECT

 public:
  // Shows a copy of the entries, so the choice stays valid whatever happens
  // to the history meanwhile.
  CHistoryDlg(const std::deque<CHistory>& history, QWidget* parent = nullptr);

  // The entry chosen with OK; empty after Cancel or with no line selected.
  const std::optional<CHistory>& Selected() const { return m_pSelected; }
  QListWidget* List() const { return m_list; }

  void accept() override;

 private:
  void OnInitDialog();

  std::deque<CHistory> m_pHistory;
  std::optional<CHistory> m_pSelected;
  QListWidget* m_list = nullptr;
};

}  // namespace pellora
