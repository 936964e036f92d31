#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/file_buf.h"
#include "document/paginate.h"
#include "view/print_painter.h"

namespace pellora {

// The lengths of a document's lines read through its GetLines, a batch at a
// time: by index, so lines edited or dropped meanwhile cannot leave it
// holding a stale position.
class DocumentLineLengths final : public LineLengths {
 public:
  explicit DocumentLineLengths(const CFileBuf& doc) : m_doc(doc) {}
  std::size_t Fill(std::span<std::uint32_t> out) override;

 private:
  const CFileBuf& m_doc;
  LineIndex m_next = 0;
  std::vector<std::string> m_batch;
};

// One print job or preview of a document: the printer font's measures and
// the page table, from its begin to its end. Pages may then be drawn in any
// order and more than once; each reads only its own lines.
class PrintJob {
 public:
  // Measures font on device, whose drawable area is pageHeight pixels high,
  // and breaks doc into pages; yield is called now and then meanwhile.
  void Begin(const CFileBuf& doc, const QFont& font, const QPaintDevice* device, int pageHeight,
             int wrapCol, const std::function<void()>& yield = {});
  // The page table goes; the job is over.
  void End();

  bool IsActive() const { return m_nLastPage >= 0; }
  // The last page, -1 when no job runs.
  std::int64_t LastPage() const { return m_nLastPage; }
  // Whether page is one of the job's; any page while no job runs.
  bool ContinuePrinting(std::int64_t page) const {
    return m_nLastPage == -1 || page <= m_nLastPage;
  }
  // Rows of the page, one short of what fits; text takes one row fewer.
  std::int64_t PrintLines() const { return m_tmPrint.RowsPerPage() + 1; }
  const Pagination& PageStarts() const { return m_pPageStarts; }
  const PrintPainter& Painter() const { return m_tmPrint; }

  // Draws page (from 1) into area, the left margin placed by dpiX.
  void PrintPage(QPainter& painter, QRect area, int dpiX, const CFileBuf& doc, std::int64_t page,
                 const PrintOptions& options) const;

 private:
  PrintPainter m_tmPrint;
  Pagination m_pPageStarts;
  std::int64_t m_nLastPage = -1;
};

}  // namespace pellora
