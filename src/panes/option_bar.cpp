#include "panes/option_bar.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>

#include "commands/command_ids.h"
#include "platform/qt/dialog_units.h"

namespace pellora {
namespace {

// A control of the bar's template, in dialog units.
struct Place {
  int x, y, width, height;
};

constexpr Place kSearchText{4, 8, 73, 12};
constexpr Place kPaths{80, 8, 72, 12};
constexpr Place kExtensions{156, 8, 36, 12};
constexpr Place kCheckCase{196, 16, 54, 8};
constexpr Place kDeepSearch{196, 4, 59, 8};
constexpr Place kWhole{256, 4, 40, 8};
// A third row under Check Case: the bar may grow no wider, as a small
// screen at a high scale has no room to spare.
constexpr Place kRegExp{196, 28, 100, 8};
constexpr Place kSearchTextLabel{8, 0, 65, 8};
constexpr Place kPathsLabel{96, 0, 20, 8};
constexpr Place kExtLabel{156, 0, 36, 8};
constexpr Place kWordsLabel{268, 12, 24, 8};
constexpr int kTemplateHeight = 39;
constexpr int kRightMargin = 4;

// Width beyond the template's goes to the three fields by their widths;
// nothing to what follows them. Less width than the template's takes from
// them alike, so the boxes after them stay whole.
std::array<int, 4> FieldGrowth(int extra) {
  const int units = kSearchText.width + kPaths.width + kExtensions.width;
  const int search = extra * kSearchText.width / units;
  const int ext = extra * kExtensions.width / units;
  return {search, extra - search - ext, ext, 0};
}

QComboBox* MakeCombo(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Enter must not pick an entry that merely matches the text, nor complete it.
  combo->setDuplicatesEnabled(true);
  combo->setCompleter(nullptr);
  return combo;
}

QLabel* MakeLabel(const char* text, Qt::Alignment alignment, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

}  // namespace

COptionBar::COptionBar(QWidget* parent) : QWidget(parent) {
  // Creation order is the template's, and so the tab order.
  m_search = MakeCombo(this);
  m_paths = MakeCombo(this);
  m_checkCase = new QCheckBox(QStringLiteral("&Check Case"), this);
  // A field's label takes it to the keys with Alt and a letter that no menu
  // of the window uses. Every other letter of "Ext:" is taken (Edit, Search
  // Text), so it shares x with Regular Expression: Alt+X then moves between
  // the two, as a shared mnemonic does, and Space flips the box.
  m_pathsLabel = MakeLabel("&Paths:", Qt::AlignRight, this);
  m_searchLabel = MakeLabel("Search &Text", Qt::AlignHCenter, this);
  m_extensions = MakeCombo(this);
  m_extLabel = MakeLabel("E&xt:", Qt::AlignHCenter, this);
  m_deepSearch = new QCheckBox(QStringLiteral("&Deep Search"), this);
  m_whole = new QCheckBox(QStringLiteral("&Whole"), this);
  m_wordsLabel = MakeLabel("Words", Qt::AlignHCenter, this);
  m_regExp = new QCheckBox(QStringLiteral("Regular E&xpression"), this);

  // Assistive tools name each control by the caption the user sees by it:
  // a field by its label (on Linux a combo box's own name is its text) and
  // by the name of the line edit that takes the focus.
  const std::pair<QComboBox*, QLabel*> fields[] = {
      {m_search, m_searchLabel}, {m_paths, m_pathsLabel}, {m_extensions, m_extLabel}};
  for (const auto& [combo, label] : fields) {
    label->setBuddy(combo);
    const QString caption = label->text().remove(QLatin1Char(':')).remove(QLatin1Char('&'));
    combo->setAccessibleName(caption);
    combo->lineEdit()->setAccessibleName(caption);
  }
  m_wordsLabel->setBuddy(m_whole);
  m_checkCase->setAccessibleName(QStringLiteral("Check Case"));
  m_deepSearch->setAccessibleName(QStringLiteral("Deep Search"));
  m_whole->setAccessibleName(QStringLiteral("Whole Words"));
  m_regExp->setAccessibleName(QStringLiteral("Regular Expression"));
  for (QComboBox* combo : {m_search, m_paths, m_extensions}) {
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, &COptionBar::EnterPressed);
  }
  connect(m_extensions->lineEdit(), &QLineEdit::textEdited, this, &COptionBar::ExtEditUpdate);
  connect(m_extensions, &QComboBox::activated, this, &COptionBar::ExtSelEndOk);
  const std::pair<QCheckBox*, int> boxes[] = {{m_checkCase, cmd::IDC_CHECK_CASE},
                                              {m_whole, cmd::IDC_WHOLE_WORDS},
                                              {m_deepSearch, cmd::IDC_DEEP_SEARCH},
                                              {m_regExp, cmd::IDC_REGEXP}};
  for (const auto& [box, id] : boxes) {
    connect(box, &QCheckBox::clicked, this, [this, id = id] { Q_EMIT CheckClicked(id); });
  }
  // The fields take what the window gives beyond the template's width.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  LayOut();
}

QComboBox* COptionBar::Combo(int id) const {
  switch (id) {
    case cmd::IDC_SEARCH_TEXT:
      return m_search;
    case cmd::IDC_PATHS:
      return m_paths;
    case cmd::IDC_EXTENSIONS:
      return m_extensions;
    default:
      return nullptr;
  }
}

QCheckBox* COptionBar::Check(int id) const {
  switch (id) {
    case cmd::IDC_CHECK_CASE:
      return m_checkCase;
    case cmd::IDC_WHOLE_WORDS:
      return m_whole;
    case cmd::IDC_DEEP_SEARCH:
      return m_deepSearch;
    case cmd::IDC_REGEXP:
      return m_regExp;
    default:
      return nullptr;
  }
}

void COptionBar::LayOut() {
  // Which field's growth a control follows (3: after all three): it moves
  // right by the growth of the fields before, and by move times its own
  // field's, and widens by widen times that.
  struct Item {
    QWidget* widget;
    Place place;
    bool field;  // a combo box; the others show a caption
    int follows;
    double move, widen;
  };
  const Item items[] = {
      {m_search, kSearchText, true, 0, 0, 1},
      {m_paths, kPaths, true, 1, 0, 1},
      {m_extensions, kExtensions, true, 2, 0, 1},
      {m_checkCase, kCheckCase, false, 3, 0, 0},
      {m_deepSearch, kDeepSearch, false, 3, 0, 0},
      {m_whole, kWhole, false, 3, 0, 0},
      {m_regExp, kRegExp, false, 3, 0, 0},
      {m_searchLabel, kSearchTextLabel, false, 0, 0, 1},
      {m_pathsLabel, kPathsLabel, false, 1, 0.5, 0},  // its right end stays mid-field
      {m_extLabel, kExtLabel, false, 2, 0, 1},
      {m_wordsLabel, kWordsLabel, false, 3, 0, 0},
  };
  const DialogUnits du(font());
  // Stretch the whole layout sideways until every caption fits its place.
  double stretch = 1.0;
  for (const Item& item : items) {
    if (item.field) continue;
    const int width = std::max(1, du.X(item.place.width));
    stretch = std::max(stretch, static_cast<double>(item.widget->sizeHint().width()) / width);
  }
  auto x = [&du, stretch](int units) { return static_cast<int>(du.X(units) * stretch + 0.5); };
  const int templateWidth = x(kWhole.x + kWhole.width + kRightMargin);
  const int fields = x(kSearchText.width) + x(kPaths.width) + x(kExtensions.width);
  const int shrink = fields / 2;
  const std::array<int, 4> grown = FieldGrowth(std::max(-shrink, width() - templateWidth));
  int bottom = du.Y(kTemplateHeight);
  int captionEnd = 0;
  for (const Item& item : items) {
    // A control the font makes taller than its place keeps the place's top
    // (a field, so it stays clear of its label) or its centre line.
    const Place& p = item.place;
    const int placeTop = du.Y(p.y);
    const int placeHeight = du.Y(p.height);
    const int height = std::max(placeHeight, item.widget->sizeHint().height());
    const int top = item.field ? placeTop : std::max(0, placeTop - (height - placeHeight) / 2);
    int before = 0;
    for (int f = 0; f < item.follows; ++f) before += grown[f];
    const int own = grown[item.follows];
    int left = x(p.x) + before + static_cast<int>(own * item.move);
    int wide = x(p.x + p.width) - x(p.x) + static_cast<int>(own * item.widen);
    // A caption over a narrowed field keeps its whole text, about the same
    // centre, and the fields' captions keep clear of one another.
    if (const int need = item.widget->sizeHint().width(); !item.field && wide < need) {
      left = std::max(0, left - (need - wide) / 2);
      wide = need;
    }
    if (!item.field && item.follows < 3) {
      left = std::max(left, captionEnd);
      captionEnd = left + wide + du.X(4);
    }
    item.widget->setGeometry(left, top, wide, height);
    if (item.field) bottom = std::max(bottom, top + height);
  }
  const QSize newHint(templateWidth, bottom + du.Y(1));
  const QSize newLeast(templateWidth - shrink, newHint.height());
  if (newHint != m_hint || newLeast != m_least) {
    m_hint = newHint;
    m_least = newLeast;
    updateGeometry();
  }
}

QSize COptionBar::sizeHint() const {
  return m_hint;
}

QSize COptionBar::minimumSizeHint() const {
  return m_least;
}

void COptionBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void COptionBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOut();
}

}  // namespace pellora
