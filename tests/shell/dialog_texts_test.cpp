/*
 * Builds every dialog in a table twice, under the default font and under 14 points, and checks
 * that the texts of its direct child controls fit. The data function passes an index into the
 * table and a point size, and each row then makes its own frame and dialog. TextWidth and
 * TextHeight give the room a text takes as the style draws it, and TextWidth also decides, by
 * returning -1, which controls are left out. The font has to be set before the widgets are made
 * and is put back once the dialog is gone.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest/QtTest>
#include <functional>
#include <memory>

#include "dialogs/change_dir_dlg.h"
#include "dialogs/column_dlg.h"
#include "dialogs/config_dlg.h"
#include "dialogs/find_delete_dlg.h"
#include "dialogs/find_replace_dlg.h"
#include "dialogs/lrecl_dlg.h"
#include "dialogs/translate_dlg.h"
#include "frame_fixture.h"
#include "shell/about_dlg.h"
#include "shell/history_dlg.h"
#include "shell/searching_dlg.h"

using namespace pellora;

namespace {

using MakeDialog = std::function<QDialog*(QWidget* parent, test::ScriptedPrompts* prompts)>;

// The name heads the test rows; make returns a new dialog that the caller has to delete.
struct DialogCase {
  const char* name;
  MakeDialog make;
};

// At namespace scope, so it outlasts any dialog built from it and the captureless lambda below can
// name it.
const std::deque<CHistory> kNoHistory;

// A position in this table is the "dialog" value of a test row, so one more entry adds two rows.
const DialogCase kDialogs[] = {
    {"Configuration", [](QWidget* p, test::ScriptedPrompts* s) { return new CConfigDlg(p, s); }},
    {"LRECL Parameters", [](QWidget* p, test::ScriptedPrompts* s) { return new CLreclDlg(p, s); }},
    {"Find / Delete Records",
     [](QWidget* p, test::ScriptedPrompts* s) { return new CFindDeleteDlg(p, s); }},
    {"Column Search/Replace",
     [](QWidget* p, test::ScriptedPrompts* s) { return new CColumnDlg(p, s); }},
    {"String Translation",
     [](QWidget* p, test::ScriptedPrompts* s) { return new CTranslateDlg(p, s, {}); }},
    {"Change Drive/Directory",
     [](QWidget* p, test::ScriptedPrompts*) { return new CChangeDirDlg(p, {"/"}); }},
    {"Replace", [](QWidget* p, test::ScriptedPrompts*) { return new CFindReplaceDlg(p); }},
    {"About", [](QWidget* p, test::ScriptedPrompts*) { return new CAboutDlg(p); }},
    {"History", [](QWidget* p, test::ScriptedPrompts*) { return new CHistoryDlg(kNoHistory, p); }},
    {"Searching",
     [](QWidget* p, test::ScriptedPrompts*) { return new CSearchingDlg(0, nullptr, p); }},
};

// Texts that show a path of any length, cut to their place by design.
bool MayBeCut(const QWidget* control) {
  // Matches by object name; a match skips the height and bounds checks as well as the width check.
  return control->objectName() == QLatin1String("path") ||
         control->objectName() == QLatin1String("control101");
}

// Strips the mnemonic marker, which takes no room when drawn: "&Find" is measured as "Find". The
// text comes by value because remove() edits in place.
QString Drawn(QString text) {
  return text.remove(QLatin1Char('&'));
}

int WidestLine(const QFontMetrics& fm, const QString& text) {
  // An empty text gives 0, not -1, so an empty label still counts as a text to check.
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    widest = std::max(widest, fm.horizontalAdvance(line));
  }
  return widest;
}

// The width the control's text takes as the style draws it, or -1 for a
// control that shows no text of its own.
int TextWidth(const QWidget* c) {
  // The control's own metrics, so a font of its own is measured too.
  const QFontMetrics fm = c->fontMetrics();
  const QStyle* style = c->style();
  if (const auto* label = qobject_cast<const QLabel*>(c)) {
    return label->pixmap().isNull() ? WidestLine(fm, label->text()) : -1;
  }
  if (const auto* box = qobject_cast<const QCheckBox*>(c)) {
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) +
           fm.horizontalAdvance(Drawn(box->text()));
  }
  if (const auto* radio = qobject_cast<const QRadioButton*>(c)) {
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, c) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, c) +
           fm.horizontalAdvance(Drawn(radio->text()));
  }
  if (const auto* button = qobject_cast<const QPushButton*>(c)) {
    return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c) +
           fm.horizontalAdvance(Drawn(button->text()));
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(c)) {
    return fm.horizontalAdvance(Drawn(group->title()));
  }
  return -1;
}

int TextHeight(const QWidget* c) {
  if (const auto* label = qobject_cast<const QLabel*>(c)) {
    // One line more than there are breaks: "a\nb" has one break and needs two line spacings.
    return static_cast<int>(label->text().count(QLatin1Char('\n')) + 1) *
           c->fontMetrics().lineSpacing();
  }
  return c->fontMetrics().height();
}

}  // namespace

// Runs at the screen's ratio of 1 and, as its own test, of 2.
class DialogTextsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyTextShowsWhole_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("pointSize");
    for (int i = 0; i < static_cast<int>(std::size(kDialogs)); ++i) {
      // 0 stands for the default font, which the test then leaves as it is.
      for (int points : {0, 14}) {
        QTest::addRow("%s, %s", kDialogs[i].name, points ? "14 points" : "default font")
            << i << points;
      }
    }
  }

  void everyTextShowsWhole() {
    QFETCH(int, dialog);
    QFETCH(int, pointSize);
    const QFont old = QApplication::font();
    QFont font = old;
    if (pointSize) font.setPointSize(pointSize);
    // Set before the frame and dialog exist, so that both are laid out with this font.
    QApplication::setFont(font);
    test::FrameFixture fx;
    CMainFrame& frame = fx.MakeShown();
    // The frame is also the dialog's parent. Declared after fx, the dialog is deleted first, even
    // when a failed check returns early, so it is not deleted twice.
    std::unique_ptr<QDialog> dlg(kDialogs[dialog].make(&frame, &fx.prompts));
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    int texts = 0;
    for (QWidget* c : dlg->findChildren<QWidget*>()) {
      const int width = TextWidth(c);
      // geometry() is in the parent's coordinates, so only a direct child's can be compared with
      // the dialog's rect below.
      if (width < 0 || c->isHidden() || MayBeCut(c) || c->parentWidget() != dlg.get()) continue;
      ++texts;
      // The last cast cannot be null: TextWidth accepts only labels, three kinds of button and
      // group boxes.
      const QString what =
          c->metaObject()->className() + QStringLiteral(" ") +
          (qobject_cast<QLabel*>(c)            ? qobject_cast<QLabel*>(c)->text()
           : qobject_cast<QAbstractButton*>(c) ? qobject_cast<QAbstractButton*>(c)->text()
                                               : qobject_cast<QGroupBox*>(c)->title());
      QVERIFY2(c->width() >= width,
               qPrintable(what + QStringLiteral(": %1 < %2").arg(c->width()).arg(width)));
      QVERIFY2(c->height() >= TextHeight(c), qPrintable(what));
      QVERIFY2(dlg->rect().contains(c->geometry()), qPrintable(what));
    }
    // Without this, a dialog in which every control was skipped would pass unchecked.
    QVERIFY(texts > 0);
    dlg.reset();
    QApplication::setFont(old);
  }
};

QTEST_MAIN(DialogTextsTest)
#include "dialog_texts_test.moc"
