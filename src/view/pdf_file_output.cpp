#include "view/pdf_file_output.h"

namespace pellora {

PdfFileOutput::PdfFileOutput() = default;

// The PDF writer goes first: it may still write to the device as it goes.
PdfFileOutput::~PdfFileOutput() {
  m_pdf.reset();
}

WriteStatus PdfFileOutput::Open(const std::string& name, const QPrinter& printer,
                                bool overwriteReadOnly) {
  const WriteStatus opened = m_file.Open(name, overwriteReadOnly);
  if (opened != WriteStatus::kOk) return opened;
  m_device.open(QIODevice::WriteOnly);
  m_pdf = std::make_unique<QPdfWriter>(&m_device);
  m_pdf->setResolution(printer.resolution());
  m_pdf->setPageLayout(printer.pageLayout());
  m_pdf->setPdfVersion(printer.pdfVersion());
  m_pdf->setTitle(printer.docName());
  m_pdf->setCreator(printer.creator());
  return opened;
}

QRect PdfFileOutput::PageArea() const {
  const QRect paint = m_pdf->pageLayout().paintRectPixels(m_pdf->resolution());
  return QRect(QPoint(0, 0), paint.size());
}

WriteResult PdfFileOutput::Commit() {
  m_pdf.reset();
  m_device.close();
  // A file the user had must reach the disk before it is replaced; a new one can be printed again.
  return m_file.Commit(/*durable=*/m_file.Replaces());
}

}  // namespace pellora
