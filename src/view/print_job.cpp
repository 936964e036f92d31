/*
 * Splits a document into printer pages and draws them on request. Begin measures the font first,
 * because Paginate needs the rows per page, and the page table it stores serves PrintPage until
 * End drops it.
 */
#include "view/print_job.h"

#include <algorithm>

namespace pellora {

std::size_t DocumentLineLengths::Fill(std::span<std::uint32_t> out) {
  // Counted afresh at each call, so a document that shrank meanwhile just ends the batches early.
  const LineIndex left = m_doc.GetLineCount() - m_next;
  if (left <= 0 || out.empty()) return 0;
  const auto n = static_cast<int>(std::min<LineIndex>(left, static_cast<LineIndex>(out.size())));
  // GetLines gives one line more than asked for.
  if (!m_doc.GetLines(m_next, n - 1, m_batch)) return 0;
  // With 600 lines and m_next at 512, n is 88; GetLines is asked for 87 and gives 88.
  const std::size_t got = std::min(m_batch.size(), out.size());
  for (std::size_t i = 0; i < got; ++i) out[i] = static_cast<std::uint32_t>(m_batch[i].size());
  m_next += static_cast<LineIndex>(got);
  return got;
}

void PrintJob::Begin(const CFileBuf& doc, const QFont& font, const QPaintDevice* device,
                     int pageHeight, int wrapCol, const std::function<void()>& yield) {
  m_tmPrint.Begin(font, device, pageHeight);
  DocumentLineLengths lengths(doc);
  m_pPageStarts = Paginate(lengths, m_tmPrint.RowsPerPage(), wrapCol, yield);
  m_nLastPage = m_pPageStarts.lastPage;
}

void PrintJob::End() {
  m_pPageStarts = {};
  m_nLastPage = -1;
}

void PrintJob::PrintPage(QPainter& painter, QRect area, int dpiX, const CFileBuf& doc,
                         std::int64_t page, const PrintOptions& options) const {
  if (!IsActive()) return;
  m_tmPrint.PrintPage(painter, area, dpiX, doc, m_pPageStarts, page, options);
}

}  // namespace pellora
