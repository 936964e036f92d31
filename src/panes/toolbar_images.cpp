/*
 * Paints the toolbar pictures and the program icon from vector shapes. DrawImage composes the
 * picture for an index out of small helpers that work in logical pixels on a 16 by 15 area.
 * ToolbarImage hands it a transparent pixmap whose device-pixel ratio scales those coordinates,
 * and ToolbarIcon gathers several ratios into one icon. AppIcon instead scales DrawIcon's 64-unit
 * square. Helpers leave their pen and brush set on the painter, so the next shape must choose its
 * own, and later shapes cover earlier ones.
 */
#include "panes/toolbar_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace pellora {
namespace {

const QColor kOutline(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kFolder(240, 200, 60);
const QColor kFolderDark(170, 130, 20);
const QColor kGreen(0, 150, 0);
const QColor kRed(210, 0, 0);
const QColor kBlue(0, 70, 200);
const QColor kGlass(170, 220, 255);
const QColor kInk(110, 110, 110);

// The width is in logical pixels, so a 1 becomes two device pixels at ratio 2. Square caps carry a
// line half its width past both end points.
void Pen(QPainter& p, const QColor& colour, int width = 1) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// A page with a folded corner; x, y its top left, w x h its size.
void Page(QPainter& p, int x, int y, int w, int h, bool lines = true) {
  // The outline runs through x + w and y + h, so it covers w + 1 by h + 1 pixels: a 15 by 14 page
  // at the origin fills the whole image.
  const QPolygon outline({{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}});
  Pen(p, kOutline);
  p.setBrush(kPaper);
  p.drawPolygon(outline);
  p.drawLine(x + w - 3, y, x + w - 3, y + 3);
  p.drawLine(x + w - 3, y + 3, x + w, y + 3);
  if (!lines) return;
  Pen(p, kInk);
  // Height 13 at y = 0 gives lines at 3, 5, 7, 9 and 11, clear of the fold and the bottom edge.
  for (int ly = y + 3; ly < y + h - 1; ly += 2) p.drawLine(x + 2, ly, x + w - 4, ly);
}

// Covers 12 by 10 pixels from (x, y), so y may be at most 5 in a 15-pixel image.
void Folder(QPainter& p, int x, int y) {
  Pen(p, kFolderDark);
  p.setBrush(kFolder);
  p.drawPolygon(QPolygon({{x, y + 1},
                          {x + 1, y},
                          {x + 4, y},
                          {x + 5, y + 1},
                          {x + 11, y + 1},
                          {x + 11, y + 9},
                          {x, y + 9}}));
}

void OpenFolder(QPainter& p) {
  Folder(p, 1, 3);
  Pen(p, kFolderDark);
  // The lighter front flap goes on after the folder, hiding its lower part.
  p.setBrush(kFolder.lighter(115));
  p.drawPolygon(QPolygon({{4, 6}, {15, 6}, {12, 12}, {1, 12}}));
}

// A lens of radius r centred at (cx, cy), its handle to the lower right.
void Magnifier(QPainter& p, int cx, int cy, int r) {
  // Handle first, so that the lens covers its inner end.
  Pen(p, kOutline, 2);
  p.drawLine(cx + r - 1, cy + r - 1, cx + r + 2, cy + r + 2);
  Pen(p, kOutline);
  p.setBrush(kGlass);
  p.drawEllipse(QPoint(cx, cy), r, r);
}

void Cross(QPainter& p, int x, int y, int size) {
  Pen(p, kRed, 2);
  p.drawLine(x, y, x + size, y + size);
  p.drawLine(x + size, y, x, y + size);
}

void Plus(QPainter& p, int cx, int cy, int arm) {
  Pen(p, kGreen, 2);
  p.drawLine(cx - arm, cy, cx + arm, cy);
  p.drawLine(cx, cy - arm, cx, cy + arm);
}

// A filled arrow pointing right, its tip at (x, y).
void ArrowRight(QPainter& p, int x, int y, const QColor& colour) {
  Pen(p, colour, 2);
  p.drawLine(x - 6, y, x - 2, y);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // From y - 3 to y + 4 the head fills seven rows, three on either side of row y.
  p.drawPolygon(QPolygon({{x - 3, y - 3}, {x + 1, y}, {x - 3, y + 4}}));
}

void Scissors(QPainter& p) {
  Pen(p, kOutline);
  p.drawLine(5, 1, 9, 9);
  p.drawLine(10, 1, 6, 9);
  p.setBrush(Qt::NoBrush);
  Pen(p, kBlue);
  p.drawEllipse(QPoint(5, 11), 2, 2);
  p.drawEllipse(QPoint(10, 11), 2, 2);
}

void Clipboard(QPainter& p) {
  Pen(p, QColor(100, 60, 20));
  p.setBrush(QColor(170, 110, 50));
  p.drawRect(1, 2, 11, 12);
  Page(p, 6, 5, 9, 9);
  // Page leaves the ink pen set, so the clip needs the outline pen again.
  Pen(p, kOutline);
  p.setBrush(QColor(160, 160, 160));
  p.drawRect(4, 0, 5, 3);
}

void Clock(QPainter& p) {
  Pen(p, kOutline);
  p.setBrush(kPaper);
  p.drawEllipse(QPoint(7, 7), 6, 6);
  Pen(p, kBlue);
  p.drawLine(7, 7, 7, 3);
  p.drawLine(7, 7, 10, 9);
}

void Form(QPainter& p) {
  Pen(p, kOutline);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(0, 2, 15, 11);
  // fillRect paints exactly columns 1 to 14, whereas drawRect with a pen reaches column 15, so the
  // outline stays visible.
  p.fillRect(1, 3, 14, 2, kBlue);
  p.setBrush(kPaper);
  p.drawRect(2, 7, 6, 3);
  p.drawRect(10, 7, 3, 3);
}

// Digits 1 and 2 on the left of three text lines.
void NumberedLines(QPainter& p) {
  Page(p, 0, 0, 15, 14, false);
  Pen(p, kBlue);
  p.drawLine(3, 2, 3, 6);  // 1
  p.drawPoint(2, 3);
  p.drawLine(2, 6, 4, 6);
  p.drawLine(6, 2, 8, 2);  // 2
  p.drawLine(8, 3, 8, 4);
  p.drawLine(7, 4, 6, 5);
  p.drawLine(6, 6, 8, 6);
  Pen(p, kInk);
  for (int y : {9, 11}) p.drawLine(2, y, 12, y);
  p.drawLine(10, 4, 12, 4);
}

void Ruler(QPainter& p) {
  Pen(p, kOutline);
  p.setBrush(QColor(250, 230, 120));
  p.drawRect(0, 4, 15, 7);
  // Long ticks fall at 2, 6, 10 and 14, short ones at 4, 8 and 12.
  for (int x = 2; x < 15; x += 2) p.drawLine(x, 5, x, x % 4 == 2 ? 8 : 6);
}

void LetterA(QPainter& p) {
  Pen(p, kOutline, 2);
  p.drawLine(2, 13, 7, 1);
  p.drawLine(8, 1, 13, 13);
  p.drawLine(5, 9, 10, 9);
}

void Question(QPainter& p) {
  QPainterPath hook;
  hook.moveTo(4, 5);
  hook.cubicTo(4, 0, 12, 0, 12, 5);
  hook.cubicTo(12, 8, 8, 7, 8, 10);
  // Smooths the curve; the setting stays on, which is harmless while each image has its own
  // painter.
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  Pen(p, kBlue, 2);
  p.drawPath(hook);
  p.fillRect(7, 12, 2, 2, kBlue);
}

void DrawImage(QPainter& p, int index) {
  switch (index) {
    case 0:
      OpenFolder(p);
      break;
    case 1:
      Folder(p, 0, 4);
      ArrowRight(p, 14, 3, kGreen);
      break;
    case 2:
      Page(p, 0, 0, 10, 13);
      Magnifier(p, 9, 8, 3);
      break;
    case 3:
      Page(p, 0, 0, 10, 13);
      Cross(p, 8, 7, 6);
      break;
    case 4:
      Scissors(p);
      break;
    case 5:
      Page(p, 0, 0, 9, 10);
      Page(p, 5, 4, 9, 10);
      break;
    case 6:
      Page(p, 0, 0, 10, 13);
      Plus(p, 11, 10, 3);
      break;
    case 7:
      Clipboard(p);
      break;
    case 8:
      Magnifier(p, 5, 5, 4);
      ArrowRight(p, 15, 12, kBlue);
      break;
    case 9:
      Folder(p, 0, 5);
      Magnifier(p, 10, 5, 3);
      break;
    case 10:
      Clock(p);
      break;
    case 11:
      Form(p);
      break;
    case 12:
      NumberedLines(p);
      break;
    case 13:
      Ruler(p);
      break;
    case 14:
      LetterA(p);
      break;
    case 15:
      Question(p);
      break;
    // An unknown index draws nothing and leaves the image transparent.
    default:
      break;
  }
}

// The icon in a 64-unit square: a page of text under a magnifying glass.
void DrawIcon(QPainter& p, int size) {
  p.setRenderHint(QPainter::Antialiasing);
  // At size 16 the factor is 0.25, so the 7-unit handle comes out 1.75 pixels wide.
  p.scale(size / 64.0, size / 64.0);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.setBrush(kPaper);
  p.drawPolygon(QPolygonF({{8, 4}, {40, 4}, {52, 16}, {52, 60}, {8, 60}}));
  p.drawPolyline(QPolygonF({{40, 4}, {40, 16}, {52, 16}}));
  p.setPen(QPen(QColor(150, 150, 150), 3));
  for (int y = 24; y <= 52; y += 7) p.drawLine(15, y, 45, y);
  p.setPen(QPen(QColor(90, 50, 20), 7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(44, 44), QPointF(58, 58));
  p.setPen(QPen(QColor(20, 60, 160), 4));
  // Partly transparent, so the text lines show through the lens.
  p.setBrush(QColor(170, 220, 255, 200));
  p.drawEllipse(QPointF(34, 34), 14, 14);
}

}  // namespace

QPixmap ToolbarImage(int index, qreal ratio) {
  // The size is rounded to whole device pixels: ratio 1.5 gives 24 by 23.
  QPixmap image(kToolbarImageSize * ratio);
  // Must precede the painter, which takes its logical coordinates from this ratio.
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawImage(painter, index);
  return image;
}

QIcon ToolbarIcon(int index) {
  QIcon icon;
  for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) icon.addPixmap(ToolbarImage(index, ratio));
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawIcon(painter, size);
    // Painting has to finish before the pixmap is shared with the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace pellora
