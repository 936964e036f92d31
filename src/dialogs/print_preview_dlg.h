#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QPainter;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace pellora {

class PreviewPane;

// Full pages of a print job on the screen, drawn only as they come into
// view: a document of millions of lines opens at once. Qt's own preview
// would draw every page of the job before showing the first.
class CPrintPreviewDlg : public QDialog {
  Q_OBJECT

 public:
  // Draws one page (from 1) in the printer's device pixels, the origin at
  // the top left of its drawable area.
  using PagePainter = std::function<void(QPainter&, std::int64_t page)>;

  CPrintPreviewDlg(QWidget* parent, const QPrinter& printer, std::int64_t pageCount,
                   PagePainter paint);
  ~CPrintPreviewDlg() override;

  std::int64_t PageCount() const { return m_nPageCount; }
  std::int64_t CurrentPage() const { return m_nCurPage; }
  void SetCurrentPage(std::int64_t page);
  bool TwoPages() const { return m_bTwoPages; }
  void SetTwoPages(bool two);
  // Screen pixels per printer pixel.
  double Zoom() const { return m_fZoom; }
  void ZoomBy(double factor);
  void FitPage();
  void FitWidth();
  // Pages drawn since the dialog was made.
  std::int64_t PagesDrawn() const { return m_nPagesDrawn; }
  // Set when the dialog was left through its Print button.
  bool PrintWanted() const { return m_bPrint; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class PreviewPane;
  enum class Fit { kNone, kPage, kWidth };

  void BuildToolBar();
  void Relayout();
  void ShowState();
  // Paper and content of page with its paper's top left at the painter's origin.
  void DrawPage(QPainter& painter, std::int64_t page);
  int PagesShown() const;

  std::int64_t m_nPageCount;
  PagePainter m_paint;
  QSize m_paper;  // the whole sheet, device pixels
  QRect m_drawn;  // its drawable area within it
  std::int64_t m_nCurPage = 1;
  bool m_bTwoPages = false;
  double m_fZoom = 0.1;
  Fit m_fit = Fit::kPage;
  std::int64_t m_nPagesDrawn = 0;
  bool m_bPrint = false;
  QScrollArea* m_pScroll = nullptr;
  PreviewPane* m_pPane = nullptr;
  QSpinBox* m_pPageField = nullptr;
  QLabel* m_pPageCount = nullptr;
  QAction* m_pPrev = nullptr;
  QAction* m_pNext = nullptr;
  QAction* m_pFirst = nullptr;
  QAction* m_pLast = nullptr;
  QAction* m_pTwo = nullptr;
};

}  // namespace pellora
