#pragma once

#include <cstdint>
#include <string>

#include "dialogs/exchange_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellora {

// "Column Search/Replace": in the records holding a text (at a column, or
// anywhere for 0), the columns from start through end become another text.
class CColumnDlg : public ExchangeDialog {
 public:
  CColumnDlg(QWidget* parent, IPrompts* prompts);

  bool m_bMatchCase = false;
  bool m_bWholeWord = false;
  std::string m_strMatch;
  std::string m_strWith;
  std::uint16_t m_nStartCol = 0;
  std::uint16_t m_nEndCol = 0;
  std::uint16_t m_nMatchCol = 0;

 private:
  void LayOut() override;

  QLabel* m_matchLabel;
  QLineEdit* m_match;
  QLabel* m_matchColLabel;
  QLineEdit* m_matchCol;
  QCheckBox* m_matchCase;
  QCheckBox* m_wholeWord;
  QLabel* m_startLabel;
  QLineEdit* m_start;
  QLabel* m_endLabel;
  QLineEdit* m_end;
  QLabel* m_withLabel;
  QLineEdit* m_with;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QGroupBox* m_selectionGroup;
  QGroupBox* m_replaceGroup;
};

}  // namespace pellora
