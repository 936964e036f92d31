#pragma once

#include <cstdint>
#include <string>

#include "dialogs/exchange_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pellora {

// "Find / Delete Records": which records to delete, those holding the text
// (at a column, or anywhere for 0) or those that do not.
class CFindDeleteDlg : public ExchangeDialog {
 public:
  CFindDeleteDlg(QWidget* parent, IPrompts* prompts);

  std::string m_strMatch;
  bool m_bWholeWord = false;
  int m_nOnMatch = 0;  // 0 "Delete Matches", 1 "Delete NoMatches"
  std::uint16_t m_nStartCol = 0;
  bool m_bMatchCase = false;

 private:
  void LayOut() override;

  QLabel* m_matchLabel;
  QLineEdit* m_match;
  QLabel* m_startLabel;
  QLineEdit* m_start;
  QCheckBox* m_matchCase;
  QCheckBox* m_wholeWord;
  QRadioButton* m_deleteMatches;
  QRadioButton* m_deleteNoMatches;
  QGroupBox* m_onMatchGroup;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QGroupBox* m_selectionGroup;
};

}  // namespace pellora
