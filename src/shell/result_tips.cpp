/*
 * Shows a tip with the hit lines of a results-list entry. Request takes a number and the search
 * key on the GUI thread and hands the file read to a pool; Deliver comes back on the GUI thread
 * and shows the tip if its number is still the latest.
 */
#include "shell/result_tips.h"

#include <QToolTip>

#include "document/hit_lines.h"
#include "panes/list_wnd.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"

namespace pellora {
namespace {

constexpr std::size_t kTipLines = 3;
constexpr std::size_t kTipBytes = std::size_t{4} << 20;
constexpr std::size_t kShownBytes = 200;  // of a line: a tip is no viewer

QString LineText(const HitLine& line) {
  std::string bytes = line.text.substr(0, kShownBytes);
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and non-ASCII
  // text would turn into blanks.
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // as the search reads them
  return QString::number(line.line) + QStringLiteral(": ") + DecodeLine(bytes);
}

}  // namespace

ResultTips::ResultTips(CListBox* list, KeyFn key)
    : QObject(list), m_list(list), m_key(std::move(key)) {
  // One thread, so reads run one after another in the order asked.
  m_pool.setMaxThreadCount(1);
  connect(m_list, &CListBox::EntryTipRequested, this, &ResultTips::Request);
}

// A read under way uses this object, so it must end before the members go.
ResultTips::~ResultTips() {
  m_pool.waitForDone();
}

QString ResultTips::TipText(const std::string& path, const MatchOptions& key) {
  QStringList lines;
  for (const HitLine& line : ReadHitLines(path, key, kTipLines, kTipBytes)) lines << LineText(line);
  return lines.join(QLatin1Char('\n'));
}

void ResultTips::Request(int row, const QPoint& globalPos) {
  // Counted up before the early return, so that a request without an entry also outdates a read
  // under way: with read 1 running, it makes the latest 2 and Deliver drops 1.
  const int request = ++m_nLatest;
  const std::optional<MatchOptions> key = m_key();
  const std::string path = row >= 0 ? m_list->GetText(row) : std::string();
  if (path.empty() || !key) {
    QToolTip::hideText();
    return;
  }
  ++m_nPending;
  m_pool.start([this, request, path, key = *key, globalPos] {
    const QString tip = TipText(path, key);
    QMetaObject::invokeMethod(
        this, [=, this] { Deliver(request, PathText(path), tip, globalPos); },
        Qt::QueuedConnection);
  });
}

void ResultTips::Deliver(int request, const QString& path, const QString& tip,
                         const QPoint& globalPos) {
  // Lowered before the test, since outdated reads were counted too and IsReading would otherwise
  // stay true.
  --m_nPending;
  if (request != m_nLatest) return;
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    // Plain text, blanks kept: a line that looks like markup is shown as it is.
    QToolTip::showText(globalPos,
                       QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() +
                           QStringLiteral("</p>"),
                       m_list);
  }
  Q_EMIT TipReady(path, tip);
}

}  // namespace pellora
