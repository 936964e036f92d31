#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest/QtTest>

namespace pellora::test {

// A dialog's control by its object name; the test stops at once without it.
template <class Control>
Control* Child(QWidget& dlg, const char* name) {
  auto* control = dlg.findChild<Control*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

inline QLineEdit* Field(QWidget& dlg, const char* name) {
  return Child<QLineEdit>(dlg, name);
}

// Replaces a field's text by typing, as the user would; an empty text clears it.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// A click inside the button's left end, where its caption starts.
inline void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

}  // namespace pellora::test
