#pragma once

#include <cstdint>

#include "dialogs/exchange_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pellora {

// "LRECL Parameters": the record length every line is padded or cut to.
class CLreclDlg : public ExchangeDialog {
 public:
  CLreclDlg(QWidget* parent, IPrompts* prompts);

  std::int16_t m_nRecordLength = 0;  // 1 to 4096

 private:
  void LayOut() override;

  QPushButton* m_ok;
  QPushButton* m_cancel;
  QLineEdit* m_length;
  QLabel* m_lengthLabel;
  QLabel* m_note;
};

}  // namespace pellora
