/*
 * Each test builds a main frame from its own fixture and works it through the widgets and commands
 * a user reaches, then reads back the combo boxes, the two lists and the viewer. Settings and the
 * working directory have to be in place before the frame is made, because it takes both at that
 * moment. The directory list is read in the background, so a test waits for that reading before it
 * compares or clicks rows. Clicks made while the frame is busy come from a replaced beep service,
 * which calls back in the middle of a failing load.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QtTest/QtTest>
#include <filesystem>
#include <functional>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "platform/services.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;
using pellora::test::ClickEntry;
using pellora::test::FixedChoice;
using pellora::test::ScopedCwd;
using pellora::test::WriteIni;

namespace {

// Gives the stored entries in order, without the edit text, so a text typed but not promoted does
// not appear.
QStringList Entries(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// The directory list once its reading has ended.
QStringList DirNames(const CMainFrame& frame) {
  // The wait only warns when it runs out; the caller then compares whatever the list holds by that
  // time.
  test::WaitForDirList(frame);
  QStringList out;
  for (const std::string& name : test::ListTexts(frame.DirList()))
    out << QString::fromStdString(name);
  return out;
}

// Replaces the field's text by typing, as the user would over a selection.
void Retype(QComboBox* combo, const QString& text) {
  QLineEdit* edit = combo->lineEdit();
  edit->selectAll();
  // Typing an empty string sends no key and would leave the selected text standing, so Backspace
  // deletes it.
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(edit, text);
  }
}

// Runs an action at the standard beep: the viewer beeps when a file will
// not load, while the frame still holds its busy flag.
class ActionBeep final : public IBeep {
 public:
  // Copies the frame's services and changes the beep alone, so the others keep working. The frame
  // must outlive this object.
  ActionBeep(CMainFrame& frame, std::function<void()> action)
      : m_frame(frame), m_old(frame.GetServices()), m_action(std::move(action)) {
    Services services = m_old;
    services.beep = this;
    m_frame.SetServices(services);
  }
  // The frame holds a pointer to this object as its beep, which would dangle if the old services
  // were not put back.
  ~ActionBeep() override { m_frame.SetServices(m_old); }
  // Runs inside the call that beeps, once for each beep, so the action sees the frame in the
  // middle of its work.
  void Beep() override { m_action(); }

 private:
  CMainFrame& m_frame;
  Services m_old;
  std::function<void()> m_action;
};

}  // namespace

// The options bar's fields and the two lists as the frame drives them.
class OptionsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls the slot with the _data suffix to fill the rows for the test of the same name;
  // it is no test itself.
  void promoteKeepsOneEntryInTheFormLastPromoted_data();
  void promoteKeepsOneEntryInTheFormLastPromoted();
  void optionTextIsCutAtWholeCharacters();
  void enterPromotesTheFocusedFieldOnly();
  void aPickedWordBecomesTheSearchText();
  void extensionEditsRefreshTheDirectoryList();
  void openAndResetSearchDataRefreshTheDirectoryList();
  void pickingAnEntryOpensItAndDeselectsTheOtherList();
  void listClicksWhileBusyOpenNothing();
};

void OptionsTest::promoteKeepsOneEntryInTheFormLastPromoted_data() {
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QString>("typed");  // the edit text before promotion
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("after");
  // The match ignores case: "foo" at index 1 goes and "Foo" comes in at index 0, so three entries
  // stay three.
  QTest::newRow("case variant replaced") << QStringList{"bar", "foo", "baz"} << "x"
                                         << "Foo" << QStringList{"Foo", "bar", "baz"};
  QTest::newRow("entry 0 itself") << QStringList{"foo", "bar"} << "FOO"
                                  << "FOO" << QStringList{"FOO", "bar"};
  QTest::newRow("new text") << QStringList{"a", "b"} << "c"
                            << "c" << QStringList{"c", "a", "b"};
  QTest::newRow("empty list") << QStringList{} << ""
                              << "new" << QStringList{"new"};
  // The two words differ only in the case of an A umlaut, so a comparison that folds ASCII letters
  // alone would keep both.
  QTest::newRow("beyond basic Latin")
      << QStringList{"x", QString::fromUtf8("\xc3\xa4pfel")} << ""
      << QString::fromUtf8("\xc3\x84pfel") << QStringList{QString::fromUtf8("\xc3\x84pfel"), "x"};
}

void OptionsTest::promoteKeepsOneEntryInTheFormLastPromoted() {
  QFETCH(QStringList, before);
  QFETCH(QString, typed);
  QFETCH(QString, text);
  QFETCH(QStringList, after);
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  QComboBox* combo = frame.OptionBar()->Combo(IDC_SEARCH_TEXT);
  combo->addItems(before);
  if (!before.isEmpty()) combo->setCurrentIndex(0);
  // Comes after the index is set, since choosing an entry overwrites the edit text.
  combo->setEditText(typed);
  frame.PromoteEntry(IDC_SEARCH_TEXT, text);
  QCOMPARE(Entries(combo), after);
  QCOMPARE(combo->currentIndex(), 0);
  QCOMPARE(combo->currentText(), text);
}

void OptionsTest::optionTextIsCutAtWholeCharacters() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  QComboBox* combo = frame.OptionBar()->Combo(IDC_SEARCH_TEXT);
  // The literal is split before the "e" because a hex escape takes every hex digit that follows
  // and would read \x9fe as one value.
  combo->setEditText(
      QString::fromUtf8("gr\xc3\xbc\xc3\x9f"
                        "e"));
  // The bytes are the document's, UTF-8, so the text finds what a document holds.
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 512), std::string("gr\xc3\xbc\xc3\x9f"
                                                                  "e"));
  // The limit counts one byte beyond the text: 5 leaves room for 4 bytes, which are "g", "r" and
  // the two of the third letter.
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 5), std::string("gr\xc3\xbc"));
  // Three bytes of room would split that letter, so it is dropped whole and 2 bytes remain.
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 4), std::string("gr"));
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 1), std::string());
  // A limit of 0 must not wrap round when the extra byte is taken off.
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 0), std::string());
  combo->setEditText(QString(600, QLatin1Char('a')));
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 512), std::string(511, 'a'));
  combo->setEditText(QString());
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 512), std::string());
  // A box has no text; the check state goes both ways.
  QCOMPARE(frame.GetOptionText(IDC_CHECK_CASE, 512), std::string());
  frame.SetOptionCheck(IDC_WHOLE_WORDS, true);
  QVERIFY(frame.IsOptionChecked(IDC_WHOLE_WORDS));
  QVERIFY(frame.OptionBar()->Check(IDC_WHOLE_WORDS)->isChecked());
  frame.SetOptionCheck(IDC_WHOLE_WORDS, false);
  QVERIFY(!frame.IsOptionChecked(IDC_WHOLE_WORDS));
}

void OptionsTest::enterPromotesTheFocusedFieldOnly() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  // OnOptionEnter is given no field and goes by the focus, which a widget gets only in an active
  // window.
  frame.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  COptionBar* bar = frame.OptionBar();
  QComboBox* paths = bar->Combo(IDC_PATHS);
  QComboBox* search = bar->Combo(IDC_SEARCH_TEXT);
  QComboBox* ext = bar->Combo(IDC_EXTENSIONS);

  // The whole text becomes one entry: it is split only when a search starts.
  paths->lineEdit()->setFocus();
  Retype(paths, QStringLiteral("a;b"));
  QTest::keyClick(paths->lineEdit(), Qt::Key_Return);
  QCOMPARE(Entries(paths), QStringList{"a;b"});
  QCOMPARE(Entries(search), QStringList{});
  QCOMPARE(Entries(ext), QStringList{});

  // An empty field adds nothing.
  search->lineEdit()->setFocus();
  QTest::keyClick(search->lineEdit(), Qt::Key_Return);
  QCOMPARE(search->count(), 0);

  ext->lineEdit()->setFocus();
  Retype(ext, QStringLiteral(".c"));
  QTest::keyClick(ext->lineEdit(), Qt::Key_Return);
  QCOMPARE(Entries(ext), QStringList{".c"});
  QCOMPARE(Entries(paths), QStringList{"a;b"});

  // Enter on a check box, and the command itself with the focus there, do nothing.
  search->setEditText(QStringLiteral("foo"));
  // The search field now holds a text but no entry, so a promotion of the wrong field would raise
  // its count to 1.
  QCheckBox* box = bar->Check(IDC_CHECK_CASE);
  box->setFocus();
  QCOMPARE(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Return);
  // The key may not lead to the command from a check box, so the command is called directly too.
  frame.OnOptionEnter();
  QCOMPARE(search->count(), 0);
  QCOMPARE(Entries(paths), QStringList{"a;b"});
  QCOMPARE(Entries(ext), QStringList{".c"});
}

void OptionsTest::aPickedWordBecomesTheSearchText() {
  test::FrameFixture fx;
  // Written before the frame is made, so that the view starts with this font.
  WriteIni(fx, "[Font]\nFaceName=DejaVu Sans Mono\nHeight=-13\nWeight=400\n");
  CMainFrame& frame = fx.MakeShown();
  QComboBox* search = frame.OptionBar()->Combo(IDC_SEARCH_TEXT);
  search->addItem(QStringLiteral("BETA"));
  frame.DisplayFile(fx.dir.Write("doc.txt", "alpha  beta gamma\n"), 0, false);
  CFileView* view = frame.View();
  QFontMetrics fm(view->ViewFont());
  const int y = view->RowHeight() / 2;
  auto doubleClickAt = [&](const QString& before) {
    // Aims half a character past the given text, at the middle of the character that follows it.
    QPoint at(view->Gutter() + fm.horizontalAdvance(before) + fm.averageCharWidth() / 2, y);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  };

  // Nine characters precede the click, so it lands on the "t" of "beta". The picked word replaces
  // "BETA" and does not join it.
  doubleClickAt(QStringLiteral("alpha  be"));
  QCOMPARE(Entries(search), QStringList{"beta"});
  QCOMPARE(search->currentText(), QStringLiteral("beta"));

  // A blank picks no word and leaves the list alone.
  doubleClickAt(QStringLiteral("alpha "));
  QVERIFY(view->GetMarkText() == nullptr);
  QCOMPARE(Entries(search), QStringList{"beta"});

  doubleClickAt(QStringLiteral("al"));
  QCOMPARE(Entries(search), (QStringList{"alpha", "beta"}));
  QCOMPARE(frame.GetOptionText(IDC_SEARCH_TEXT, 512), std::string("alpha"));
}

void OptionsTest::extensionEditsRefreshTheDirectoryList() {
  test::FrameFixture fx;
  WriteIni(fx, "[Extensions]\nCount=2\nExtension1=.h\nExtension2=.txt\n");
  // A directory whose name matches ".c"; neither it nor the file inside may be listed.
  std::filesystem::create_directories(fx.dir.File("files/sub.c"));
  for (const char* name : {"a.c", "b.h", "c.txt", ".hidden.c", "sub.c/inner.c"}) {
    fx.dir.Write(std::string("files/") + name, "x\n");
  }
  // A FIFO also matches by name, but only regular files belong in the list.
  QCOMPARE(::mkfifo(fx.dir.File("files/pipe.c").c_str(), 0600), 0);
  // Destroyed before fx, as locals go in reverse order, so the process has left the fixture's
  // directory by then.
  ScopedCwd cwd(fx.dir.File("files"));
  CMainFrame& frame = fx.MakeShown();
  QComboBox* ext = frame.OptionBar()->Combo(IDC_EXTENSIONS);
  // Filled when the frame is made, from the extension entry 0 shows.
  QCOMPARE(DirNames(frame), QStringList{"b.h"});

  ext->lineEdit()->setFocus();
  // Case is ignored and a semicolon separates: ".C" takes a.c and ".h" takes b.h.
  Retype(ext, QStringLiteral(".C;.h"));
  QCOMPARE(DirNames(frame), (QStringList{"a.c", "b.h"}));
  // A comma separates as well and blanks around an extension are dropped. ".*" takes every
  // extension, yet .hidden.c stays out.
  Retype(ext, QStringLiteral(" .c , .*"));
  QCOMPARE(DirNames(frame), (QStringList{"a.c", "b.h", "c.txt"}));
  // An empty field matches no file, unlike ".*".
  Retype(ext, QString());
  QCOMPARE(DirNames(frame), QStringList{});

  // A pick from the drop-down list shows that entry and lists by it.
  Retype(ext, QStringLiteral(".c"));
  // Typing leaves the current index at 0, so Down goes to entry 1, ".txt".
  QCOMPARE(ext->currentIndex(), 0);
  QTest::keyClick(ext, Qt::Key_Down);
  QCOMPARE(ext->currentText(), QStringLiteral(".txt"));
  QCOMPARE(DirNames(frame), QStringList{"c.txt"});
}

void OptionsTest::openAndResetSearchDataRefreshTheDirectoryList() {
  test::FrameFixture fx;
  WriteIni(fx, "[Extensions]\nCount=1\nExtension1=.c\n");
  std::filesystem::create_directories(fx.dir.File("files"));
  std::filesystem::create_directories(fx.dir.File("other"));
  fx.dir.Write("files/a.c", "x\n");
  fx.dir.Write("other/b.c", "x\n");
  fx.dir.Write("other/b.h", "x\n");
  ScopedCwd cwd(fx.dir.File("files"));
  CMainFrame& frame = fx.MakeShown();
  QCOMPARE(DirNames(frame), QStringList{"a.c"});
  FixedChoice choice(QString::fromStdString(fx.dir.File("other/b.h")));
  frame.SetFileChooser(&choice);
  // Opening other/b.h moves the list to its directory, but the field still says ".c", so b.h
  // itself is not listed.
  QVERIFY(frame.ExecuteCommand(ID_FILE_OPEN));
  QCOMPARE(DirNames(frame), QStringList{"b.c"});
  // The lists are emptied and the extension field shows ".*" again.
  QVERIFY(frame.ExecuteCommand(ID_RESET_SEARCH_DATA));
  QCOMPARE(DirNames(frame), (QStringList{"b.c", "b.h"}));
}

void OptionsTest::pickingAnEntryOpensItAndDeselectsTheOtherList() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("files"));
  const std::string a = fx.dir.Write("files/a.c", "in a\n");
  fx.dir.Write("files/b.c", "in b\n");
  const std::string found = fx.dir.Write("found.txt", "found\n");
  ScopedCwd cwd(fx.dir.File("files"));
  CMainFrame& frame = fx.MakeShown();
  frame.ResultList()->GetListBox()->AddString(found);
  CListBox* dirBox = frame.DirList()->GetListBox();
  CListBox* resultBox = frame.ResultList()->GetListBox();
  // Also waits for the reading, without which row 0 might not be there to click.
  QCOMPARE(DirNames(frame), (QStringList{"a.c", "b.c"}));

  ClickEntry(frame.ResultList(), 0);
  QCOMPARE(frame.CurrentFile(), found);
  QCOMPARE(frame.View()->GetName(), found);

  ClickEntry(frame.DirList(), 0);
  QCOMPARE(frame.CurrentFile(), a);
  QCOMPARE(frame.View()->GetName(), a);
  QCOMPARE(resultBox->GetCurSel(), -1);
  QCOMPARE(dirBox->GetCurSel(), 0);

  ClickEntry(frame.ResultList(), 0);
  QCOMPARE(frame.CurrentFile(), found);
  QCOMPARE(dirBox->GetCurSel(), -1);
  QCOMPARE(resultBox->GetCurSel(), 0);
  // Three openings of two files: found.txt, opened twice, counts once.
  QCOMPARE(frame.History().size(), std::size_t{2});
}

void OptionsTest::listClicksWhileBusyOpenNothing() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("files"));
  fx.dir.Write("files/a.c", "in a\n");
  // Never written, so loading it fails and beeps.
  const std::string missing = fx.dir.File("missing.txt");
  ScopedCwd cwd(fx.dir.File("files"));
  CMainFrame& frame = fx.MakeShown();
  CListBox* dirBox = frame.DirList()->GetListBox();
  CListBox* resultBox = frame.ResultList()->GetListBox();
  resultBox->AddStrings({fx.dir.File("files/a.c"), fx.dir.File("found.c")});
  // The directory row must exist before the beep, since the clicks come inside the load.
  test::WaitForDirList(frame);
  // The selections as each click leaves them: the other list keeps its own.
  std::vector<std::pair<int, int>> selections;
  bool busyAtClick = false;
  ActionBeep clickMeanwhile(frame, [&] {
    busyAtClick = frame.IsBusy();
    for (auto [pane, row] :
         {std::pair{frame.ResultList(), 0}, {frame.DirList(), 0}, {frame.ResultList(), 1}}) {
      ClickEntry(pane, row);
      selections.emplace_back(dirBox->GetCurSel(), resultBox->GetCurSel());
    }
  });
  frame.DisplayFile(missing, 0, true);
  QVERIFY(busyAtClick);
  // Each click moves the selection in its own list: result row 0 gives {-1, 0}, directory row 0
  // gives {0, 0}, result row 1 gives {0, 1}. The deselecting seen when idle does not happen.
  QCOMPARE(selections, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {0, 1}}));
  // Had a click opened a.c, its path would stand here.
  QCOMPARE(frame.CurrentFile(), missing);
  QCOMPARE(frame.View()->GetName(), missing);
  QVERIFY(frame.History().empty());
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
QTEST_MAIN(OptionsTest)
#include "options_test.moc"
