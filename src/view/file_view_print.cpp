#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPrintDialog>
#include <QPrinter>
#include <ctime>
#include <limits>

#include "commands/command_ids.h"
#include "dialogs/print_preview_dlg.h"
#include "view/file_view.h"

namespace pellora {
namespace {

// The results list shown as a document prints without a header.
constexpr const char* kSearchListName = "SrchList";

// The file's last-modified time in local time; none when it cannot be
// opened. Opened without blocking: a FIFO put in its place must not hang.
std::optional<std::tm> ModifiedLocalTime(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok) return std::nullopt;
  std::tm local{};
  const std::time_t t = st.st_mtime;
  if (!::localtime_r(&t, &local)) return std::nullopt;
  return local;
}

}  // namespace

void CFileView::RegisterPrintCommands() {
  OnCommand(cmd::ID_FILE_PRINT, [this] { OnFilePrint(); });
  OnCommand(cmd::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  auto shown = [this](CmdUI& ui) { ui.Enable(m_pBuf != nullptr); };
  OnUpdateCommand(cmd::ID_FILE_PRINT, shown);
  OnUpdateCommand(cmd::ID_FILE_PRINT_PREVIEW, shown);
}

bool CFileView::OnBeginPrinting(const QPaintDevice& device, int pageHeight) {
  if (!m_pBuf) return false;
  IYieldPump* pump = m_services.pump;
  m_printing.Begin(*m_pBuf, m_logfont, logicalDpiY(), SampledOptions(), device, pageHeight,
                   [pump] { pump->PumpMessages(); });
  return true;
}

PrintOptions CFileView::SampledOptions() const {
  PrintOptions options;
  options.lineNumbers = m_bLineNumbers;
  options.leftMarginInches = m_fLeftMargin;
  options.wrapCol = m_nLineWrapCol;
  return options;
}

PrintOptions CFileView::PageOptions() const {
  PrintOptions options = m_printing.Options(SampledOptions());
  // PrintHeader: none without a file to read the date from.
  if (!m_bHeader || !m_pBuf || m_szName == kSearchListName) return options;
  if (std::optional<std::tm> modified = ModifiedLocalTime(m_pBuf->GetFileName())) {
    options.headerName = m_szName;
    options.modified = *modified;
  }
  return options;
}

void CFileView::OnPrint(QPainter& painter, QRect area, int dpiX, std::int64_t page) {
  if (!m_pBuf) return;
  Job().PrintPage(painter, area, dpiX, *m_pBuf, page, PageOptions());
}

void CFileView::OnEndPrinting() {
  m_printing.End();
  RefreshLines();
}

bool CFileView::PrintPages(QPrinter& printer, std::int64_t from, std::int64_t to) {
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return PrintToPdfFile(printer, from, to);
  return PrintOnto(printer, PrintArea(printer), from, to);
}

bool CFileView::PrintOnto(QPagedPaintDevice& device, QRect area, std::int64_t from,
                          std::int64_t to) {
  if (!OnBeginPrinting(device, area.height())) return false;
  const std::int64_t first = std::max<std::int64_t>(1, from);
  const std::int64_t last = to > 0 ? std::min(to, Job().LastPage()) : Job().LastPage();
  bool started = true;
  if (first <= last) {
    QPainter painter;
    started = painter.begin(&device);
    for (std::int64_t page = first; started && page <= last && OnPrepareDC(page); ++page) {
      if (page > first) device.newPage();
      OnPrint(painter, area, device.logicalDpiX(), page);
      m_services.pump->PumpMessages();
    }
  }
  OnEndPrinting();
  return started;
}

bool CFileView::OnPreparePrinting(QPrinter& printer) {
  QPrintDialog dialog(&printer, this);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintShowPageSize);
  // The pages are counted only once the printer, and so the page size, is known.
  dialog.setMinMax(1, std::numeric_limits<int>::max());
  return dialog.exec() == QDialog::Accepted;
}

void CFileView::PrintWithDialog() {
  QPrinter& printer = Printer();
  if (!OnPreparePrinting(printer)) return;
  const bool range = printer.printRange() == QPrinter::PageRange;
  const bool toFile = !printer.outputFileName().isEmpty();
  // A file that could not be written has been told of already.
  if (!PrintPages(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0) &&
      !toFile) {
    m_services.beep->Beep();
  }
}

// Both hold the busy flag: the document must stay as paginated until the last page.
void CFileView::OnFilePrint() {
  if (m_pBuf) RunWithRule(BusyGate(), BusyRule::kHolds, [this] { PrintWithDialog(); });
}

void CFileView::PreviewJob() {
  QPrinter& printer = Printer();
  const QRect area = PrintArea(printer);
  if (!OnBeginPrinting(printer, area.height())) return;
  const int dpiX = printer.logicalDpiX();
  CPrintPreviewDlg dialog(this, printer, Job().LastPage(),
                          [this, area, dpiX](QPainter& painter, std::int64_t page) {
                            OnPrint(painter, area, dpiX, page);
                          });
  dialog.exec();
  OnEndPrinting();
  if (dialog.PrintWanted()) PrintWithDialog();
}

void CFileView::OnFilePrintPreview() {
  if (m_pBuf) RunWithRule(BusyGate(), BusyRule::kHolds, [this] { PreviewJob(); });
}

bool CFileView::LoadSearchList() {
  // Held from the paste, which may yield, to the preview's end.
  BusyHold hold(BusyGate());
  if (!hold.held() || !NewDocumentFromClipboard(kSearchListName, false)) return false;
  // The list is the results' own, no edit of the user's to save.
  m_pBuf->SetModified(false);
  PreviewJob();
  return true;
}

}  // namespace pellora
