#pragma once

#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <string>

#include "platform/atomic_file.h"

namespace pellora {

// A PDF file a print job writes the way Save As writes a file: into a
// temporary that replaces the file only once it is complete. A FIFO or a
// device is refused at once, a read-only file unless the user agreed, and a
// full disk leaves the file as it was, with no cut-off PDF that looks done.
class PdfFileOutput {
 public:
  PdfFileOutput();
  ~PdfFileOutput();
  PdfFileOutput(const PdfFileOutput&) = delete;
  PdfFileOutput& operator=(const PdfFileOutput&) = delete;

  // Opens name for a PDF of the printer's page layout, resolution and title.
  WriteStatus Open(const std::string& name, const QPrinter& printer, bool overwriteReadOnly);
  int Error() const { return m_file.Error(); }
  // The PDF's pages; valid once Open succeeded.
  QPdfWriter& Pdf() { return *m_pdf; }
  // The drawable area of a page, at the painter's origin.
  QRect PageArea() const;
  // Replaces the file with the PDF drawn; call once the painter has ended.
  WriteResult Commit();

 private:
  // Hands the PDF writer's bytes to the file writer.
  class FileDevice final : public QIODevice {
   public:
    explicit FileDevice(AtomicFileWriter& file) : m_file(file) {}
    bool isSequential() const override { return true; }

   protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 n) override {
      return m_file.Write(data, static_cast<std::size_t>(n)) ? n : -1;
    }

   private:
    AtomicFileWriter& m_file;
  };

  AtomicFileWriter m_file;
  FileDevice m_device{m_file};
  std::unique_ptr<QPdfWriter> m_pdf;
};

}  // namespace pellora
