#pragma once

#include <QDialog>
#include <QString>

class QCloseEvent;
class QFont;
class QLabel;
class QMouseEvent;

namespace pellora {

// The floating ruler: two lines of 80 columns, the tens and the units, in
// the font its creator gives (the viewer's, so the columns line up with the
// text), or the default font when none is given.
//
// It is visible as soon as it is made, floats above its parent without
// taking the focus from it, and deletes itself when it goes. It goes on
// Escape, on the close box, or on a right-button press anywhere on it (the
// caption belongs to the window manager here); each way emits RulerClosed
// once, before the window goes. Enter does nothing. Destroyed with its
// parent it emits nothing.
class CRulerDlg : public QDialog {
  Q_OBJECT

 public:
  // font may be null; it is read here and not kept.
  CRulerDlg(const QFont* font, QWidget* parent);
  ~CRulerDlg() override;

  // The scale the ruler shows.
  static QString RulerText();

 Q_SIGNALS:
  // The ruler is about to go: its owner forgets it.
  void RulerClosed();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void LayOut();
  // Puts the window at the top left of its parent's client area.
  void PlaceOnParent();

  QLabel* m_ruler;
  bool m_bClosedSent = false;
};

}  // namespace pellora
