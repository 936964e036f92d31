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
// (at a column, or anywhere for 0) or those that do not. With Regular
// Expression set the text is a pattern, and OK refuses one the engines do
// not take, as it refuses a column out of range.
class CFindDeleteDlg : public ExchangeDialog {
 public:
  CFindDeleteDlg(QWidget* parent, IPrompts* prompts);

  std::string m_strMatch;
  bool m_bWholeWord = false;
  int m_nOnMatch = 0;  // 0 "Delete Matches", 1 "Delete NoMatches"
  std::uint16_t m_nStartCol = 0;
  bool m_bMatchCase = false;
  bool m_bRegExp = false;

 private:
  void LayOut() override;

  QLabel* m_matchLabel;
  QLineEdit* m_match;
  QLabel* m_startLabel;
  QLineEdit* m_start;
  QCheckBox* m_matchCase;
  QCheckBox* m_wholeWord;
  QCheckBox* m_regExp;
  QRadioButton* m_deleteMatches;
  QRadioButton* m_deleteNoMatches;
  QGroupBox* m_onMatchGroup;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QGroupBox* m_selectionGroup;
};

}  // namespace pellora
