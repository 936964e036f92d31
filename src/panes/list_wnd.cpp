/*
 * Puts a list box in a pane and reports the user's choices to a target as a number and a code. A
 * selection change or double-click starts in the view, becomes a signal of the list box, and is
 * forwarded by the pane. Changes made by the program run with m_bQuiet set, so they send no
 * SelChange and cannot set off the action meant for a user's pick.
 */
#include "panes/list_wnd.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include "commands/command_ids.h"
#include "panes/list_model.h"
#include "panes/list_view.h"

namespace pellora {

CListWnd::CListWnd(QWidget* parent) : QWidget(parent), m_listBox(new CListBox(this)) {
  setFocusProxy(m_listBox);
  connect(m_listBox, &CListBox::SelChange, this, [this] { Forward(cmd::kSelChange); });
  connect(m_listBox, &CListBox::DblClk, this, [this] { Forward(cmd::kDblClk); });
}

CListWnd::~CListWnd() = default;

void CListWnd::SetNotify(int id, INotifyTarget* wnd) {
  m_nNotifyID = id;
  m_pNotifyWnd = wnd;
}

// Without a number or a target the event is dropped, so notices can be turned off with
// SetNotify(0, nullptr).
void CListWnd::Forward(int code) {
  if (m_nNotifyID != 0 && m_pNotifyWnd) m_pNotifyWnd->OnNotify(m_nNotifyID, code);
}

void CListWnd::resizeEvent(QResizeEvent* event) {
  // No layout: the pane may shrink to nothing and the list box with it.
  m_listBox->setGeometry(QRect(QPoint(0, 0), event->size()));
}

CListBox::CListBox(QWidget* parent)
    : QWidget(parent), m_model(new ListModel(this)), m_view(new ListView(this)) {
  m_view->setModel(m_model);
  m_view->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_view->setFont(QApplication::font());
  m_view->setTextElideMode(Qt::ElideNone);
  QPalette colours = m_view->palette();
  colours.setColor(QPalette::Base, QColor(192, 192, 192));
  m_view->setPalette(colours);
  setFocusProxy(m_view);
  // The connection belongs to the selection model that setModel created, so it has to be made
  // after setModel; a later setModel would bring a new selection model without it.
  connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (m_bQuiet) return;
    const bool keys = m_view->MovedByKeys();
    Q_EMIT SelChange();
    // The file picked by an arrow key is shown, and the next key goes on
    // through the list; a click hands the keys to whoever took them.
    if (keys) m_view->setFocus(Qt::OtherFocusReason);
  });
  connect(m_view, &ListView::LeftDoubleClicked, this, [this] { Q_EMIT DblClk(); });
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // A click below the entries gives row -1 and asks for no menu.
    const int row = m_view->indexAt(pos).row();
    if (row >= 0) Q_EMIT EntryMenuRequested(row, m_view->viewport()->mapToGlobal(pos));
  });
  // Tool tip and leave events arrive at the viewport, not at the view around it.
  m_view->viewport()->installEventFilter(this);
}

bool CListBox::eventFilter(QObject* watched, QEvent* event) {
  static const QMetaMethod tip = QMetaMethod::fromSignal(&CListBox::EntryTipRequested);
  // With no one connected to the signal, events take their usual course.
  if (watched != m_view->viewport() || !isSignalConnected(tip)) return false;
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The row is -1 when the pointer is over no entry, the same value that Leave sends to end a
    // tip.
    Q_EMIT EntryTipRequested(m_view->indexAt(help->pos()).row(), help->globalPos());
    return true;
  }
  if (event->type() == QEvent::Leave) Q_EMIT EntryTipRequested(-1, QPoint());
  return false;
}

CListBox::~CListBox() = default;

void CListBox::resizeEvent(QResizeEvent* event) {
  m_view->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void CListBox::ResetContent() {
  QScopedValueRollback<bool> quiet(m_bQuiet, true);
  m_model->Clear();
}

int CListBox::AddString(std::string_view text) {
  QScopedValueRollback<bool> quiet(m_bQuiet, true);
  return m_model->Insert(text);
}

// Inserted rows carry the selection along by themselves; after a reset it is gone. So the selected
// row and scroll position are read before the merge, which also moves the row to its entry's new
// place.
void CListBox::AddStrings(std::vector<std::string> texts) {
  QScopedValueRollback<bool> quiet(m_bQuiet, true);
  int selected = GetCurSel();
  const int scroll = m_view->verticalScrollBar()->value();
  if (m_model->Merge(std::move(texts), selected)) {
    if (selected >= 0) Select(selected);
    // Comes after Select, because making an entry current can itself scroll the view.
    m_view->verticalScrollBar()->setValue(scroll);
  }
}

void CListBox::SetSortedContent(std::vector<std::string> sorted) {
  QScopedValueRollback<bool> quiet(m_bQuiet, true);
  m_model->Replace(std::move(sorted));
}

int CListBox::GetCount() const {
  return m_model->Count();
}

int CListBox::GetCurSel() const {
  const QModelIndexList rows = m_view->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

// Any index out of range, -1 included, clears the selection and the current entry.
void CListBox::SetCurSel(int index) {
  QScopedValueRollback<bool> quiet(m_bQuiet, true);
  if (index < 0 || index >= GetCount()) {
    m_view->selectionModel()->clear();
    return;
  }
  Select(index);
  m_view->scrollTo(m_model->index(index));
}

std::string CListBox::GetText(int index) const {
  if (index < 0 || index >= GetCount()) return std::string();
  return m_model->Text(index);
}

void CListBox::SetHorizontalExtent(int pixels) {
  m_view->SetHorizontalExtent(pixels);
}

// Sets the current entry along with the selection, so the next arrow key goes on from here. It
// neither checks the row nor silences SelChange; its callers do both.
void CListBox::Select(int row) {
  m_view->selectionModel()->setCurrentIndex(
      m_model->index(row), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace pellora
