#include "shell/searching_dlg.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "commands/command_ids.h"
#include "dialogs/template_layout.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/notify_target.h"

namespace pellora {

CSearchingDlg::CSearchingDlg(int notifyId, INotifyTarget* owner, QWidget* parent)
    : QDialog(parent), m_nNotifyID(notifyId), m_pOwner(owner) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("Searching"));
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  frame->setForegroundRole(QPalette::Mid);
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("control101"));
  m_status->setAlignment(Qt::AlignCenter);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("control2"));
  // The status is a path of any length, cut to its place as it is shown.
  LayOutDialog(
      this, DialogUnits(font()), {205, 62},
      {{frame, {4, 5, 197, 34}}, {m_status, {9, 14, 186, 18}, false}, {cancel, {77, 44, 50, 14}}});
  connect(cancel, &QPushButton::clicked, this, &CSearchingDlg::OnCancel);
}

void CSearchingDlg::SetStatus(const QString& text) {
  if (text == m_szStatus) return;
  m_szStatus = text;
  ShowStatus();
}

// Elides from the full m_szStatus each time, so a shortened text is never shortened again.
void CSearchingDlg::ShowStatus() {
  // One line: a long path keeps its start and its file name.
  m_status->setText(
      m_status->fontMetrics().elidedText(m_szStatus, Qt::ElideMiddle, m_status->width()));
}

void CSearchingDlg::OnCancel() {
  if (m_bClosing) return;
  // Set before the owner is told: if its handler calls DestroyWindow, that call returns at once,
  // and closeEvent sends no second notice.
  m_bClosing = true;
  if (m_pOwner) m_pOwner->OnNotify(m_nNotifyID, cmd::kSearchCancelled);
  close();
}

void CSearchingDlg::DestroyWindow() {
  if (m_bClosing) return;
  m_bClosing = true;
  close();
}

// Escape reaches a QDialog here; going through OnCancel makes it notify the owner and close.
void CSearchingDlg::reject() {
  OnCancel();
}

void CSearchingDlg::closeEvent(QCloseEvent* event) {
  // The window's close button: the owner hears of it like Cancel.
  if (!m_bClosing) {
    m_bClosing = true;
    if (m_pOwner) m_pOwner->OnNotify(m_nNotifyID, cmd::kSearchCancelled);
  }
  event->accept();
}

void CSearchingDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show centres, so a dialog hidden and shown again stays where the user moved it.
  if (!m_bCentred) {
    m_bCentred = true;
    CentreOnScreen();
  }
}

void CSearchingDlg::CentreOnScreen() {
  const QScreen* shown = screen();
  if (!shown) return;
  const QRect area = shown->availableGeometry();
  // The frame is included. With an area 1280 wide at x 0 and a window 401 wide, x is 640 - 200 =
  // 440, where halving the difference would give 439.
  const QRect outer = frameGeometry();
  // Half the area less half the window, each half cut toward zero.
  move(area.x() + area.width() / 2 - outer.width() / 2,
       area.y() + area.height() / 2 - outer.height() / 2);
}

}  // namespace pellora
