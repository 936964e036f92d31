/*
 * Shows a print job page by page without rendering the rest. SetCurrentPage, SetTwoPages and the
 * zoom calls change the state, Relayout turns paper size and viewport room into a zoom and a pane
 * size, and ShowState brings the toolbar into line. The pane's paint event then calls DrawPage for
 * the one or two sheets shown, and that runs the caller's PagePainter. Page numbers start at 1,
 * and paper measures stay in printer pixels until m_fZoom scales them.
 */
#include "dialogs/print_preview_dlg.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace pellora {
namespace {

constexpr int kGap = 12;  // screen pixels around and between the sheets
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 4.0;

}  // namespace

// The sheets shown: the current page, and the next one with facing pages.
class PreviewPane final : public QWidget {
 public:
  explicit PreviewPane(CPrintPreviewDlg& dlg) : m_dlg(dlg) {
    // Tells Qt not to clear the background, so paintEvent has to cover the whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const int sheetWidth = static_cast<int>(m_dlg.m_paper.width() * m_dlg.m_fZoom);
    const int shown = m_dlg.PagesShown();
    const int total = shown * sheetWidth + (shown - 1) * kGap;
    // Centres the sheets but keeps at least the gap at the left. With a width of 900 and two
    // sheets of 400, total is 812, so they start at 44 and 456.
    int x = std::max(kGap, (width() - total) / 2);
    for (int i = 0; i < shown; ++i) {
      // DrawPage leaves its scale, offset and clip on the painter; without the save and restore
      // the second sheet would inherit them.
      painter.save();
      painter.translate(x, kGap);
      m_dlg.DrawPage(painter, m_dlg.m_nCurPage + i);
      painter.restore();
      x += sheetWidth + kGap;
    }
  }

 private:
  CPrintPreviewDlg& m_dlg;
};

CPrintPreviewDlg::CPrintPreviewDlg(QWidget* parent, const QPrinter& printer, std::int64_t pageCount,
                                   PagePainter paint)
    : QDialog(parent),
      m_nPageCount(std::max<std::int64_t>(1, pageCount)),
      m_paint(std::move(paint)) {
  setWindowTitle(tr("Print Preview"));
  const QPageLayout layout = printer.pageLayout();
  const int res = printer.resolution();
  m_paper = layout.fullRectPixels(res).size();
  m_drawn = layout.paintRectPixels(res);
  // In full page mode the printer's origin is the paper's corner, not the margin's.
  if (printer.fullPage()) m_drawn = QRect(QPoint(0, 0), m_paper);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  // Needs the box layout already set, since it adds the bar through layout(). It also makes the
  // field and actions that ShowState updates.
  BuildToolBar();
  m_pScroll = new QScrollArea(this);
  m_pScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_pPane = new PreviewPane(*this);
  m_pScroll->setWidget(m_pPane);
  // Installed once the pane exists, because a viewport resize runs Relayout, which resizes the
  // pane.
  m_pScroll->viewport()->installEventFilter(this);
  box->addWidget(m_pScroll, 1);
  resize(900, 900);
  ShowState();
}

CPrintPreviewDlg::~CPrintPreviewDlg() = default;

void CPrintPreviewDlg::BuildToolBar() {
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout()->addWidget(bar);
  // Prints nothing here: it records the wish and closes, and the opener asks PrintWanted.
  QAction* print = bar->addAction(tr("Print..."), this, [this] {
    m_bPrint = true;
    accept();
  });
  print->setShortcut(QKeySequence::Print);
  bar->addSeparator();
  m_pFirst = bar->addAction(tr("First"), this, [this] { SetCurrentPage(1); });
  m_pPrev = bar->addAction(tr("Previous"), this, [this] { SetCurrentPage(m_nCurPage - 1); });
  m_pPageField = new QSpinBox(bar);
  // A spin box holds an int, so a larger page count is capped here; Next and Last still reach the
  // pages beyond.
  m_pPageField->setRange(
      1, static_cast<int>(std::min<std::int64_t>(m_nPageCount, std::numeric_limits<int>::max())));
  // Typing 120 then jumps once when the entry is finished, not to pages 1 and 12 on the way.
  m_pPageField->setKeyboardTracking(false);
  bar->addWidget(m_pPageField);
  connect(m_pPageField, &QSpinBox::valueChanged, this, [this](int page) { SetCurrentPage(page); });
  m_pPageCount = new QLabel(QStringLiteral(" / %1 ").arg(m_nPageCount), bar);
  bar->addWidget(m_pPageCount);
  m_pNext = bar->addAction(tr("Next"), this, [this] { SetCurrentPage(m_nCurPage + 1); });
  m_pLast = bar->addAction(tr("Last"), this, [this] { SetCurrentPage(m_nPageCount); });
  bar->addSeparator();
  m_pTwo = bar->addAction(tr("Two pages"), this, [this] { SetTwoPages(!m_bTwoPages); });
  m_pTwo->setCheckable(true);
  bar->addAction(tr("Fit page"), this, [this] { FitPage(); });
  bar->addAction(tr("Fit width"), this, [this] { FitWidth(); });
  bar->addAction(tr("Zoom in"), this, [this] { ZoomBy(kZoomStep); })
      ->setShortcut(QKeySequence::ZoomIn);
  bar->addAction(tr("Zoom out"), this, [this] { ZoomBy(1 / kZoomStep); })
      ->setShortcut(QKeySequence::ZoomOut);
  bar->addSeparator();
  bar->addAction(tr("Close"), this, &QDialog::reject);
}

int CPrintPreviewDlg::PagesShown() const {
  // On the last page there is no facing sheet: page 7 of 7 is shown alone even with two pages on.
  return m_bTwoPages && m_nCurPage < m_nPageCount ? 2 : 1;
}

void CPrintPreviewDlg::SetCurrentPage(std::int64_t page) {
  // Callers may pass a page off either end, as the Previous, Next and paging keys do.
  page = std::clamp<std::int64_t>(page, 1, m_nPageCount);
  if (page == m_nCurPage) return;
  m_nCurPage = page;
  // No Relayout is needed, since the pane's size depends on the two-page setting and not on the
  // page.
  ShowState();
  m_pScroll->verticalScrollBar()->setValue(0);
}

void CPrintPreviewDlg::SetTwoPages(bool two) {
  m_bTwoPages = two;
  Relayout();
  ShowState();
}

void CPrintPreviewDlg::ZoomBy(double factor) {
  // Dropping the fit keeps the chosen zoom when the window is resized later; Relayout would
  // otherwise work it out afresh.
  m_fit = Fit::kNone;
  m_fZoom = std::clamp(m_fZoom * factor, kMinZoom, kMaxZoom);
  Relayout();
}

void CPrintPreviewDlg::FitPage() {
  m_fit = Fit::kPage;
  Relayout();
}

void CPrintPreviewDlg::FitWidth() {
  m_fit = Fit::kWidth;
  Relayout();
}

void CPrintPreviewDlg::Relayout() {
  // Goes by the setting and not by PagesShown, so the zoom does not jump when the last page stands
  // alone.
  const int sheets = m_bTwoPages ? 2 : 1;
  const QSize room = m_pScroll->viewport()->size();
  // For paper 5000 wide in a room of 900, one sheet gives (900 - 24) / 5000 = 0.1752, and two give
  // (900 - 36) / 10000 = 0.0864.
  const double byWidth =
      double(room.width() - (sheets + 1) * kGap) / (sheets * std::max(1, m_paper.width()));
  const double byHeight = double(room.height() - 2 * kGap) / std::max(1, m_paper.height());
  if (m_fit == Fit::kWidth) m_fZoom = byWidth;
  if (m_fit == Fit::kPage) m_fZoom = std::min(byWidth, byHeight);
  // Also catches a viewport smaller than the gaps, where the fit comes out zero or negative.
  m_fZoom = std::clamp(m_fZoom, kMinZoom, kMaxZoom);
  const int w = static_cast<int>(m_paper.width() * m_fZoom);
  const int h = static_cast<int>(m_paper.height() * m_fZoom);
  // At least the room there is, so the sheets stay centred.
  m_pPane->resize(std::max(sheets * w + (sheets + 1) * kGap, room.width()),
                  std::max(h + 2 * kGap, room.height()));
  m_pPane->update();
}

void CPrintPreviewDlg::ShowState() {
  // Setting the value would otherwise call SetCurrentPage, and for a page above the field's
  // maximum that would pull the preview back to the maximum.
  m_pPageField->blockSignals(true);
  m_pPageField->setValue(
      static_cast<int>(std::min<std::int64_t>(m_nCurPage, m_pPageField->maximum())));
  m_pPageField->blockSignals(false);
  m_pPrev->setEnabled(m_nCurPage > 1);
  m_pFirst->setEnabled(m_nCurPage > 1);
  m_pNext->setEnabled(m_nCurPage < m_nPageCount);
  m_pLast->setEnabled(m_nCurPage < m_nPageCount);
  m_pTwo->setChecked(m_bTwoPages);
  m_pPane->update();
}

void CPrintPreviewDlg::DrawPage(QPainter& painter, std::int64_t page) {
  const QRectF sheet(0, 0, m_paper.width() * m_fZoom, m_paper.height() * m_fZoom);
  painter.fillRect(sheet, Qt::white);
  painter.setPen(Qt::black);
  // Drawn before the scaling, so the outline keeps its screen width at any zoom. An outline
  // reaches one pixel past its rectangle, hence the -1.
  painter.drawRect(sheet.adjusted(0, 0, -1, -1));
  painter.scale(m_fZoom, m_fZoom);
  // Follows the scale so that the offset counts in printer pixels: a margin of 150 at zoom 0.1
  // moves the content by 15 on screen.
  painter.translate(m_drawn.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), m_drawn.size()));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  m_paint(painter, page);
  // Counts drawings, not distinct pages: a repaint of the same page adds one again.
  ++m_nPagesDrawn;
}

void CPrintPreviewDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown:
      SetCurrentPage(m_nCurPage + PagesShown());
      return;
    case Qt::Key_PageUp:
      // Steps by the setting because PagesShown is 1 on the last page: from page 7 of 7 with two
      // pages on, this goes back to 5, the page that Page Down came from.
      SetCurrentPage(m_nCurPage - (m_bTwoPages ? 2 : 1));
      return;
    case Qt::Key_Home:
      SetCurrentPage(1);
      return;
    case Qt::Key_End:
      SetCurrentPage(m_nPageCount);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

bool CPrintPreviewDlg::eventFilter(QObject* watched, QEvent* event) {
  // Relayout runs on the viewport's resize, not the dialog's, so a scroll bar that takes or frees
  // room counts too.
  if (watched == m_pScroll->viewport() && event->type() == QEvent::Resize) Relayout();
  return QDialog::eventFilter(watched, event);
}

}  // namespace pellora
