/*
 * Readies a print job: scales the display font from the screen's resolution to the device's, then
 * has the job measure it and paginate the document. It also supplies the printer, creating one
 * only if none was set.
 */
#include "view/view_printing.h"

#include <QApplication>
#include <QPrinter>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/font_mapping.h"

namespace pellora {

ViewPrinting::ViewPrinting() = default;

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the whole
// type to delete it.
ViewPrinting::~ViewPrinting() = default;

QPrinter& ViewPrinting::Printer() {
  if (!m_pPrinter) {
    m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pPrinter = m_ownPrinter.get();
  }
  return *m_pPrinter;
}

QRect ViewPrinting::PrintArea(const QPrinter& printer) {
  return QRect(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).size().toSize());
}

QFont ViewPrinting::PrintFont(const LogFont& lf, const QPaintDevice& device) const {
  const auto scaled = [&](std::int64_t pixels) {
    // Multiplying before dividing keeps the precision: 12 pixels at 96 dpi become 75 at 600. The
    // sign is dropped.
    return static_cast<std::int32_t>(std::abs(pixels) * device.logicalDpiY() /
                                     std::max(1, m_nScreenDpiY));
  };
  if (lf.lfHeight == 0) {
    // Sized in points it is already right for the device.
    QFont font = QApplication::font();
    if (font.pixelSize() > 0) font.setPixelSize(std::max(1, scaled(font.pixelSize())));
    return font;
  }
  LogFont printed = lf;
  printed.lfHeight = scaled(printed.lfHeight);
  return FontFromLogFont(printed);
}

void ViewPrinting::Begin(const CFileBuf& doc, const LogFont& lf, int screenDpiY,
                         const PrintOptions& options, const QPaintDevice& device, int pageHeight,
                         const std::function<void()>& yield) {
  // Stored before PrintFont runs, which divides by it.
  m_nScreenDpiY = screenDpiY;
  m_printOptions = options;
  m_job.Begin(doc, PrintFont(lf, device), &device, pageHeight, options.wrapCol, yield);
}

}  // namespace pellora
