#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/notify_target.h"
#include "platform/services.h"
#include "support/temp_dir.h"
#include "view/file_view.h"

namespace pellora::test {

inline constexpr int kFontPixels = 13;

inline LogFont MonoFont(int pixels = kFontPixels) {
  LogFont lf;
  lf.lfHeight = -pixels;
  lf.lfWeight = 400;
  lf.lfFaceName = "DejaVu Sans Mono";
  return lf;
}

// n lines, line i reading text(i); an LF after each.
inline std::string MakeLines(int n, const std::function<std::string(int)>& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text(i) + "\n";
  return out;
}

inline std::string NumberedLines(int n) {
  return MakeLines(n, [](int i) { return "line " + std::to_string(i); });
}

// A shown view in the fixed font, with a viewport of about rows rows.
class ViewHarness {
 public:
  explicit ViewHarness(int rows = 20, int width = 400) {
    LogFont lf = MonoFont();
    view.SetViewFont(&lf);
    view.resize(width, 300);
    view.show();
    QApplication::processEvents();
    int extra = view.height() - view.viewport()->height();
    view.resize(width, rows * view.RowHeight() + extra);
    QApplication::processEvents();
  }

  // Opens the given bytes as a file of the temporary directory.
  bool Open(std::string_view bytes, LineIndex top = 0, bool lineNumbers = false) {
    view.SetOptions({.lineNumbers = lineNumbers, .tabSize = 8, .leftMargin = 0.5f});
    return view.OpenFile(dir.Write("doc.txt", bytes), top);
  }

  QWidget* Viewport() { return view.viewport(); }
  int H() const { return view.RowHeight(); }
  int W() const { return view.AveCharWidth(); }
  QPoint RowPoint(int row, int x = 5) const { return QPoint(x, row * view.RowHeight() + 3); }

  // A fresh paint of the whole viewport.
  QImage Paint() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // What the screen holds now, after the pending paints: shows what the
  // view scrolled and repainted, not a fresh paint.
  QImage Screen() {
    QApplication::processEvents();
    QPoint at = view.viewport()->mapTo(view.window(), QPoint(0, 0));
    QSize size = view.viewport()->size();
    return view.screen()
        ->grabWindow(view.window()->winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // Selects the rows first..last of the window with a drag inside it.
  void DragRows(int first, int last) {
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, RowPoint(first));
    QTest::mouseMove(Viewport(), RowPoint(last));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, RowPoint(last));
  }

  TempDir dir;
  CFileView view;
};

inline QImage Band(const QImage& image, int x, int y, int w, int h) {
  return image.copy(x, y, w, h);
}

inline bool AllPixels(const QImage& image, const QRect& area, QColor color) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) != color) return false;
    }
  }
  return true;
}

inline QImage Inverted(QImage image) {
  image.invertPixels();
  return image;
}

class CountingBeep final : public IBeep {
 public:
  void Beep() override { ++count; }
  int count = 0;
};

// Gives the view a beep that counts, for the life of the object.
class BeepCounter {
 public:
  explicit BeepCounter(CFileView& view) : m_view(view), m_old(view.GetServices()) {
    Services services = m_old;
    services.beep = &beep;
    m_view.SetServices(services);
  }
  ~BeepCounter() { m_view.SetServices(m_old); }
  CountingBeep beep;

 private:
  CFileView& m_view;
  Services m_old;
};

class NotifyRecorder final : public INotifyTarget {
 public:
  void OnNotify(int id, int code) override { got.emplace_back(id, code); }
  std::vector<std::pair<int, int>> got;
};

}  // namespace pellora::test
