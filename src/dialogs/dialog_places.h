#pragma once

#include <QWidget>
#include <Qt>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pellora {

// A control's place in dialog units.
struct Place {
  int x, y, width, height;
};

// Controls of a dialog template: made in tab order, placed later by LayOutDialog.
// Every text is plain, never rich text.
QLabel* MakeLabel(const char* text, QWidget* parent, Qt::Alignment align = Qt::AlignLeft);
QLineEdit* MakeEdit(const char* name, QWidget* parent);
QCheckBox* MakeCheck(const char* text, const char* name, QWidget* parent);
QRadioButton* MakeRadio(const char* text, const char* name, QWidget* parent);
QGroupBox* MakeGroup(const char* text, QWidget* parent);
QPushButton* MakeButton(const char* text, const char* name, QWidget* parent);
// OK (the default button, accepts) or Cancel (rejects), labelled text.
QPushButton* MakeOkButton(const char* text, QWidget* dialog);
QPushButton* MakeCancelButton(QWidget* dialog);

}  // namespace pellora
