#pragma once

#include <cstdint>

#include "dialogs/exchange_dialog.h"
#include "settings/display_settings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pellora {

// The modal Configuration dialog: the display options (tab size, line
// numbers, autoload), the print options (left margin, line-wrap column,
// header) and whether searches let other work run meanwhile. The opener sets
// the members (the display values through SetDisplay), runs DoModal and takes
// them back after OK.
class CConfigDlg : public ExchangeDialog {
  Q_OBJECT

 public:
  CConfigDlg(QWidget* parent, IPrompts* prompts);
  ~CConfigDlg() override;

  // The members from display; what the dialog does not show (the font) is kept.
  void SetDisplay(const DisplaySettings& display);
  // The display values SetDisplay was given, as the members now hold them.
  DisplaySettings Display() const;

  bool m_bLineNumbers = false;
  bool m_bHeader = false;
  std::int16_t m_nTabSize = 0;
  float m_fLeftMargin = 0.0f;
  int m_nMultiTask = -1;  // 0 "Yes", 1 "No", -1 neither
  bool m_bAutoload = false;
  std::int16_t m_nLineWrapCol = 0;

 private:
  void DoDataExchange();
  void LayOut() override;

  DisplaySettings m_display;
  QGroupBox* m_displayGroup;
  QGroupBox* m_printGroup;
  QGroupBox* m_multiTaskGroup;
  QLabel* m_tabSizeLabel;
  QLabel* m_leftMarginLabel;
  QLabel* m_lineWrapColLabel;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  QLineEdit* m_tabSize;
  QCheckBox* m_lineNumbers;
  QCheckBox* m_autoload;
  QRadioButton* m_multiYes;
  QRadioButton* m_multiNo;
  QLineEdit* m_leftMargin;
  QLineEdit* m_lineWrapCol;
  QCheckBox* m_header;
};

}  // namespace pellora
