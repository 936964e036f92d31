#pragma once

#include <QRect>
#include <QStatusBar>
#include <QString>

#include "platform/status_meter.h"

class QPainter;

namespace pellora {

// The main frame's status bar: a message pane that stretches (command
// prompts, "Ready", and the progress bar of long work) and the position
// indicator. While the meter runs, the bar is drawn in green from the left
// of the message pane.
class CStsMtr : public QStatusBar, public IStatusMeter {
  Q_OBJECT

 public:
  explicit CStsMtr(QWidget* parent = nullptr);

  // 0 to 100; 0 means idle. Repaints at once, so the bar moves while the
  // caller keeps the thread busy.
  void SetPercent(int n) override;
  int Percent() const { return m_nPercent; }

  // Pane 0 is the message pane, pane 1 the position indicator.
  QString PaneText(int pane) const;
  void SetPaneText(int pane, const QString& text);
  // A pane's text as drawn. A position indicator too wide for its pane keeps
  // its "[line/count]" whole and loses the middle of the name before it.
  QString ShownPaneText(int pane) const;
  QRect PaneRect(int pane) const;
  // The width pane 1 takes: 108 blanks in the bar's font, but never more
  // than half the bar.
  int IndicatorWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  int FullIndicatorWidth() const;
  QRect MeterRect() const;
  QRect TextRect(int pane) const;
  void DrawIdle(QPainter& painter);

  int m_nPercent = 0;
  QString m_paneText[2];
  // Set while a running meter repaints its bar over the pane's last drawing.
  bool m_bKeepPane = false;
};

}  // namespace pellora
