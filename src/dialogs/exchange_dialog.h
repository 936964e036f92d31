#pragma once

#include <QDialog>

#include "dialogs/data_exchange.h"

namespace pellora {

class IPrompts;

// A modal dialog that only collects values: the opener sets the members,
// runs DoModal and reads them back after OK. OK keeps the dialog open while
// a field fails its check.
class ExchangeDialog : public QDialog {
 public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  ExchangeDialog(QWidget* parent, IPrompts* prompts);

  // Shows the members in the controls, runs the dialog, and gives kOk when
  // it ended with the default button (the members then hold the fields),
  // kCancel on Cancel or Escape.
  int DoModal();

  void accept() override;

 protected:
  // The derived dialog binds its fields here, in exchange order.
  DataExchange& Exchange() { return m_exchange; }
  // Places the controls in the current font's dialog units; the derived
  // dialog calls it once built, and it runs again when the font changes.
  virtual void LayOut() = 0;
  void changeEvent(QEvent* event) override;

 private:
  DataExchange m_exchange;
};

}  // namespace pellora
