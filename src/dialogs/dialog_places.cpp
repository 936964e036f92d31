/*
 * Makes the controls of the dialogs with shared settings: Latin-1 captions, object names for those
 * that take input, and OK and Cancel wired to the dialog. Each control becomes a child of the
 * widget passed in, which deletes it.
 */
#include "dialogs/dialog_places.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pellora {

QLabel* MakeLabel(const char* text, QWidget* parent, Qt::Alignment align) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setTextFormat(Qt::PlainText);
  // Callers choose only the horizontal side; a QLabel would otherwise centre its text vertically
  // in its place.
  label->setAlignment(align | Qt::AlignTop);
  return label;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QCheckBox* MakeCheck(const char* text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QRadioButton* MakeRadio(const char* text, const char* name, QWidget* parent) {
  auto* button = new QRadioButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QGroupBox* MakeGroup(const char* text, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromLatin1(text), parent);
  // A frame takes no input, so it stays out of the tab order.
  group->setFocusPolicy(Qt::NoFocus);
  return group;
}

QPushButton* MakeButton(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QPushButton* MakeOkButton(const char* text, QWidget* dialog) {
  auto* button = MakeButton(text, "ok", dialog);
  button->setDefault(true);
  auto* d = qobject_cast<QDialog*>(dialog);
  // accept is virtual, so a dialog's own override runs, such as the one in CChangeDirDlg. If the
  // parent is not a QDialog, the button is made but left unconnected.
  if (d) QObject::connect(button, &QPushButton::clicked, d, &QDialog::accept);
  return button;
}

QPushButton* MakeCancelButton(QWidget* dialog) {
  auto* button = MakeButton("Cancel", "cancel", dialog);
  auto* d = qobject_cast<QDialog*>(dialog);
  if (d) QObject::connect(button, &QPushButton::clicked, d, &QDialog::reject);
  return button;
}

}  // namespace pellora
