#include "panes/option_bar.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "panes/command_ids.h"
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
constexpr Place kSearchTextLabel{8, 0, 65, 8};
constexpr Place kPathsLabel{96, 0, 20, 8};
constexpr Place kExtLabel{156, 0, 36, 8};
constexpr Place kWordsLabel{268, 12, 24, 8};
constexpr int kTemplateHeight = 27;
constexpr int kRightMargin = 4;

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
  m_pathsLabel = MakeLabel("Paths:", Qt::AlignRight, this);
  m_searchLabel = MakeLabel("Search Text", Qt::AlignHCenter, this);
  m_extensions = MakeCombo(this);
  m_extLabel = MakeLabel("Ext:", Qt::AlignHCenter, this);
  m_deepSearch = new QCheckBox(QStringLiteral("&Deep Search"), this);
  m_whole = new QCheckBox(QStringLiteral("&Whole"), this);
  m_wordsLabel = MakeLabel("Words", Qt::AlignHCenter, this);

  for (QComboBox* combo : {m_search, m_paths, m_extensions}) {
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, &COptionBar::EnterPressed);
  }
  connect(m_extensions->lineEdit(), &QLineEdit::textEdited, this, &COptionBar::ExtEditUpdate);
  connect(m_extensions, &QComboBox::activated, this, &COptionBar::ExtSelEndOk);
  const std::pair<QCheckBox*, int> boxes[] = {{m_checkCase, cmd::IDC_CHECK_CASE},
                                              {m_whole, cmd::IDC_WHOLE_WORDS},
                                              {m_deepSearch, cmd::IDC_DEEP_SEARCH}};
  for (const auto& [box, id] : boxes) {
    connect(box, &QCheckBox::clicked, this, [this, id = id] { Q_EMIT CheckClicked(id); });
  }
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
    default:
      return nullptr;
  }
}

void COptionBar::LayOut() {
  struct Item {
    QWidget* widget;
    Place place;
    bool field;  // a combo box; the others show a caption
  };
  const Item items[] = {
      {m_search, kSearchText, true},
      {m_paths, kPaths, true},
      {m_extensions, kExtensions, true},
      {m_checkCase, kCheckCase, false},
      {m_deepSearch, kDeepSearch, false},
      {m_whole, kWhole, false},
      {m_searchLabel, kSearchTextLabel, false},
      {m_pathsLabel, kPathsLabel, false},
      {m_extLabel, kExtLabel, false},
      {m_wordsLabel, kWordsLabel, false},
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
  int bottom = du.Y(kTemplateHeight);
  for (const Item& item : items) {
    // A control the font makes taller than its place keeps the place's top
    // (a field, so it stays clear of its label) or its centre line.
    const Place& p = item.place;
    const int placeTop = du.Y(p.y);
    const int placeHeight = du.Y(p.height);
    const int height = std::max(placeHeight, item.widget->sizeHint().height());
    const int top = item.field ? placeTop : std::max(0, placeTop - (height - placeHeight) / 2);
    const int left = x(p.x);
    item.widget->setGeometry(left, top, x(p.x + p.width) - left, height);
    if (item.field) bottom = std::max(bottom, top + height);
  }
  m_hint = QSize(x(kWhole.x + kWhole.width + kRightMargin), bottom + du.Y(1));
  updateGeometry();
}

QSize COptionBar::sizeHint() const {
  return m_hint;
}

void COptionBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOut();
}

}  // namespace pellora
