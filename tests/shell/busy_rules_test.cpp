#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTimer>
#include <QtTest/QtTest>
#include <filesystem>
#include <map>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/command_table.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "shell/searching_dlg.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

constexpr BusyRule kNone = BusyRule::kNone;
constexpr BusyRule kTests = BusyRule::kTests;
constexpr BusyRule kHolds = BusyRule::kHolds;

// Every command's rule, written out so that a change to the table shows here.
const std::map<int, BusyRule> kExpectedRules = {
    {ID_FILE_OPEN, kTests},
    {ID_SAVE_SELECTION_AS, kHolds},
    {ID_CLOSE_FILE, kTests},
    {ID_TRANSLATE_FILE, kHolds},
    {ID_CHANGE_DIRECTORY, kTests},
    {ID_FILE_PRINT, kTests},
    {ID_FILE_PRINT_PREVIEW, kTests},
    {ID_FILE_PRINT_SETUP, kNone},
    {ID_PRINT_SEARCH_LIST, kTests},
    {ID_CONFIGURE, kNone},
    {ID_RESET_SEARCH_DATA, kTests},
    {ID_FILE_DELETE, kTests},
    {ID_APP_EXIT, kNone},
    {ID_EDIT_CUT, kTests},
    {ID_EDIT_COPY, kNone},
    {ID_EDIT_APPEND, kHolds},
    {ID_EDIT_PASTE, kHolds},
    {ID_EDIT_CLEAR, kTests},
    {ID_CLEAR_CLIPBOARD, kNone},
    {ID_FIND_FIRST, kHolds},
    {ID_FIND_NEXT, kHolds},
    {ID_GOTO_SELECTION, kNone},
    {ID_EDIT_REPLACE, kNone},
    {ID_FIND_DELETE, kHolds},
    {ID_COLUMN_REPLACE, kHolds},
    {ID_SET_RECORD_LENGTH, kTests},
    {ID_SEARCH_PATHS, kHolds},
    {ID_HISTORY_LIST, kTests},
    {ID_SEARCH_CURRENT_DIR, kHolds},
    {ID_PREVIOUS_FILE, kTests},
    {ID_VIEW_TOOLBAR, kNone},
    {ID_VIEW_STATUS_BAR, kNone},
    {ID_VIEW_LINE_NUMBERS, kNone},
    {ID_VIEW_OPTIONS, kNone},
    {ID_VIEW_SHOW_FIRST_HIT, kNone},
    {ID_VIEW_FONT, kNone},
    {ID_VIEW_RULER, kNone},
    {ID_HELP_INDEX, kNone},
    {ID_APP_ABOUT, kNone},
    {ID_NEXT_PANE, kNone},
    {ID_PREV_PANE, kNone},
    {ID_FILE_NEW, kNone},
    {ID_EDIT_UNDO, kNone},
    {ID_FILE_SAVE, kNone},
};

// Closes every modal dialog that comes up and counts them, so that a command
// that should have been refused fails the test instead of blocking it.
class ModalWatch {
 public:
  ModalWatch() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++count;
        modal->close();
      }
    });
    m_timer.start(10);
  }
  int count = 0;

 private:
  QTimer m_timer;
};

// What a command could change, as lines that show the difference.
QStringList State(test::FrameFixture& fx, const ModalWatch& modals, const std::string& file) {
  CMainFrame& frame = *fx.frame;
  const CFileView* view = frame.View();
  auto line = [](const char* name, const auto& value) {
    return QStringLiteral("%1=%2").arg(QString::fromLatin1(name)).arg(value);
  };
  return {
      line("file", QString::fromStdString(frame.CurrentFile())),
      line("path", QString::fromStdString(frame.CurrentPath())),
      line("history", frame.History().size()),
      line("document", reinterpret_cast<quintptr>(view->Document())),
      line("lines", view->GetLineCount()),
      line("top", view->GetTopLine()),
      line("selection", view->IsSelActive()),
      line("results", frame.ResultList()->GetListBox()->GetCount()),
      line("picked in the directory list", frame.DirList()->GetListBox()->GetCurSel()),
      line("search text", frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->currentText()),
      line("extensions", frame.OptionBar()->Combo(IDC_EXTENSIONS)->currentText()),
      line("clipboard", QGuiApplication::clipboard()->text()),
      line("on disk", std::filesystem::exists(file)),
      line("prompts", fx.prompts.asked.size()),
      line("beeps", fx.beep.count),
      line("modal dialogs", modals.count),
      line("search dialogs", frame.findChildren<CSearchingDlg*>().size()),
      line("visible", frame.isVisible()),
  };
}

}  // namespace

// The busy flag: which commands it keeps out while another command holds it.
class BusyRulesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyCommandHasItsRule();
  void whileHeldTestersAndHoldersAreRefused();
};

void BusyRulesTest::everyCommandHasItsRule() {
  std::map<int, BusyRule> table;
  for (const CommandInfo& info : Commands()) {
    QVERIFY2(table.emplace(info.id, info.busy).second, info.symbol);
    QVERIFY2(CommandBusyRule(info.id) == info.busy, info.symbol);
  }
  for (const auto& [id, rule] : kExpectedRules) {
    QVERIFY2(table.count(id), qPrintable(QString::number(id)));
    QVERIFY2(table[id] == rule, FindCommand(id)->symbol);
  }
  QCOMPARE(table.size(), kExpectedRules.size());
  // The list notifications are no commands of the table.
  QVERIFY(CommandBusyRule(IDC_RESULT_LIST) == kNone);
}

void BusyRulesTest::whileHeldTestersAndHoldersAreRefused() {
  test::FrameFixture fx;
  const std::string a = fx.dir.Write("a.txt", "one needle\ntwo\nthree\n");
  const std::string b = fx.dir.Write("b.txt", "four\nfive needle\nsix\n");
  const std::string other = fx.dir.Write("other.txt", "other\n");
  CMainFrame& frame = fx.MakeShown();
  // Everything each command needs to be enabled: a text file shown after
  // another, a result, the search fields, clipboard text and a selection.
  frame.DisplayFile(a, 0, true);
  frame.DisplayFile(b, 0, true);
  frame.ResultList()->GetListBox()->AddString(a);
  frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->setEditText(QStringLiteral("needle"));
  frame.OptionBar()->Combo(IDC_PATHS)->setEditText(QString::fromStdString(fx.dir.File("")));
  frame.OptionBar()->Combo(IDC_EXTENSIONS)->setEditText(QStringLiteral(".txt"));
  QGuiApplication::clipboard()->setText(QStringLiteral("clip\n"));
  QTest::keyClick(frame.View(), Qt::Key_Space);
  QVERIFY(frame.View()->IsSelActive());
  // A pick in the other list, which a pick in the results would undo.
  test::WaitForDirList(frame);
  frame.DirList()->GetListBox()->AddString("a.txt");
  frame.DirList()->GetListBox()->SetCurSel(0);
  test::FixedChoice chooser(QString::fromStdString(other));
  frame.SetFileChooser(&chooser);
  ModalWatch modals;

  QVERIFY(frame.TryHold());
  const QStringList before = State(fx, modals, b);
  QList<int> refused;
  for (const CommandInfo& info : Commands()) {
    if (info.busy == kNone || !(frame.Handles(info.id) || frame.View()->Handles(info.id))) continue;
    // Enabled, so only the flag keeps it out.
    QVERIFY2(frame.QueryCommand(info.id).enabled, info.symbol);
    QVERIFY2(!frame.ExecuteCommand(info.id), info.symbol);
    QCoreApplication::processEvents();
    QCOMPARE(State(fx, modals, b), before);
    QVERIFY2(frame.IsBusy(), info.symbol);
    refused << info.id;
  }
  for (int id : {ID_FILE_OPEN, ID_RESET_SEARCH_DATA, ID_HISTORY_LIST, ID_PREVIOUS_FILE,
                 ID_SEARCH_PATHS, ID_SEARCH_CURRENT_DIR})
    QVERIFY2(refused.contains(id), FindCommand(id)->symbol);
  // A pick in a list is refused the same way.
  test::ClickEntry(frame.ResultList(), 0);
  QCOMPARE(State(fx, modals, b), before);
  // Commands that ignore the flag still run.
  const bool numbers = frame.LineNumbersOn();
  QVERIFY(frame.ExecuteCommand(ID_VIEW_LINE_NUMBERS));
  QCOMPARE(frame.LineNumbersOn(), !numbers);

  frame.Release();
  QVERIFY(frame.ExecuteCommand(ID_PREVIOUS_FILE));
  QCOMPARE(frame.CurrentFile(), a);
}

QTEST_MAIN(BusyRulesTest)
#include "busy_rules_test.moc"
