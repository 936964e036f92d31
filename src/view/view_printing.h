#pragma once

#include <QFont>
#include <QRect>
#include <functional>
#include <memory>

#include "document/file_buf.h"
#include "platform/log_font.h"
#include "view/print_job.h"
#include "view/print_painter.h"

class QPaintDevice;
class QPrinter;

namespace pellora {

// What a view keeps for printing: the printer of the run, and for the job
// under way its page table and printer font (the PrintJob), the screen's
// resolution the font is scaled from and the settings the job began with.
// The view drives it from a job's begin to its end with what it shows.
class ViewPrinting {
 public:
  ViewPrinting();
  ~ViewPrinting();
  ViewPrinting(const ViewPrinting&) = delete;
  ViewPrinting& operator=(const ViewPrinting&) = delete;

  // The printer every job uses: made when first asked for, unless one was given.
  void SetPrinter(QPrinter* printer) { m_pPrinter = printer; }
  QPrinter& Printer();
  // The drawable area of a printer's page, at the painter's origin.
  static QRect PrintArea(const QPrinter& printer);
  // The display font lf at device's resolution, scaled from the screen's that
  // the last job began on; the stock font when none was chosen.
  QFont PrintFont(const LogFont& lf, const QPaintDevice& device) const;

  // Measures the print font on device and paginates doc, wrapped as options
  // say, calling yield now and then; options then hold until the end.
  void Begin(const CFileBuf& doc, const LogFont& lf, int screenDpiY, const PrintOptions& options,
             const QPaintDevice& device, int pageHeight, const std::function<void()>& yield);
  // The settings a page prints with: those the job began with while it
  // runs, since the user may change them meanwhile; current otherwise.
  PrintOptions Options(const PrintOptions& current) const {
    return m_job.IsActive() ? m_printOptions : current;
  }
  void End() { m_job.End(); }
  const PrintJob& Job() const { return m_job; }

 private:
  PrintJob m_job;
  PrintOptions m_printOptions;
  int m_nScreenDpiY = 96;
  QPrinter* m_pPrinter = nullptr;
  std::unique_ptr<QPrinter> m_ownPrinter;
};

}  // namespace pellora
