/*
 * Moves values between a derived dialog's members and its controls around one modal run: Show
 * fills the controls before exec starts, and a failed Read swallows the accept, so the dialog
 * stays open.
 */
#include "dialogs/exchange_dialog.h"

#include <QEvent>

namespace pellora {

ExchangeDialog::ExchangeDialog(QWidget* parent, IPrompts* prompts)
    : QDialog(parent), m_exchange(prompts) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
}

int ExchangeDialog::DoModal() {
  m_exchange.Show();
  return exec() == QDialog::Accepted ? kOk : kCancel;
}

void ExchangeDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOut();
}

void ExchangeDialog::accept() {
  if (m_exchange.Read()) QDialog::accept();
}

}  // namespace pellora
