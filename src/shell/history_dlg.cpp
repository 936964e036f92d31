/*
 * Shows the history entries as rows of a list and keeps the one the user accepts. Rows are added
 * in the order of m_pHistory, so a row's number is also its entry's index, which accept relies on;
 * sorting or filtering the list would break that. OK and a double-click both end in accept, while
 * Cancel leaves m_pSelected empty.
 */
#include "shell/history_dlg.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/path_text.h"

namespace pellora {

CHistoryDlg::CHistoryDlg(const std::deque<CHistory>& history, QWidget* parent)
    : QDialog(parent), m_pHistory(history) {
  setWindowTitle(QStringLiteral("History"));
  m_list = new QListWidget(this);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  LayOutDialog(this, DialogUnits(font()), {257, 156},
               {{m_list, {3, 4, 195, 148}}, {ok, {203, 6, 50, 14}}, {cancel, {203, 23, 50, 14}}});

  connect(ok, &QPushButton::clicked, this, &CHistoryDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CHistoryDlg::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &CHistoryDlg::accept);
  OnInitDialog();
}

void CHistoryDlg::OnInitDialog() {
  // The program's ordinary proportional font, whatever the viewer shows.
  m_list->setFont(QApplication::font());
  for (const CHistory& entry : m_pHistory) {
    m_list->addItem(QStringLiteral("%1[%2]").arg(PathText(entry.m_szFile)).arg(entry.m_lLine));
  }
  if (m_list->count() > 0) m_list->setCurrentRow(m_list->count() - 1);
  m_list->setFocus();
}

void CHistoryDlg::accept() {
  const int row = m_list->currentRow();
  // An empty list has the current row -1. A row can also stay current after Ctrl+click has
  // deselected it, so the selection is tested too.
  if (row >= 0 && static_cast<std::size_t>(row) < m_pHistory.size() &&
      m_list->item(row)->isSelected()) {
    m_pSelected = m_pHistory[static_cast<std::size_t>(row)];
  }
  QDialog::accept();
}

}  // namespace pellora
