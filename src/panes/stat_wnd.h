#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "platform/qt/notify_target.h"

namespace pellora {

// The path pane: one line of text centred in a raised light-gray box.
// Releasing the right button over it asks for the Change Directory command.
class CStatWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CStatWnd(QWidget* parent = nullptr);

  // The owner hands over its notification target, as to the other panes;
  // this pane never notifies, so it keeps neither.
  void SetNotify(int /*id*/, INotifyTarget* /*wnd*/) {}
  void SetText(const QString& text);
  const QString& Text() const { return m_strText; }
  // The rectangle the frame is drawn into, inset by a tenth of the smaller side.
  static QRect FrameRect(const QRect& client);
  // Tall enough for a line of its font inside the frame.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // The right button was released over the pane.
  void ChangeDirectoryRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString m_strText;
  QFont m_font;
};

// Fills rect light gray with a white line left and top and a gray one right and bottom.
void DrawRaisedFrame(class QPainter& painter, QRect rect, int unused);

}  // namespace pellora
