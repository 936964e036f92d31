// "Translate a file...." in a shown window: the String Translation dialog
// driven with real keys and clicks inside exec(), the table it builds, the
// count message, and what a refusal, a failure and Cancel leave on disk.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QtTest>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "dialog_fields.h"
#include "dialogs/translate_dlg.h"
#include "frame_fixture.h"
#include "panes/option_bar.h"
#include "support/modal_driver.h"
#include "support/quiet_raise.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

using test::Child;
using test::Field;
using test::Type;

void Click(QWidget& dlg, const char* name) {
  test::Click(Child<QPushButton>(dlg, name));
}

// Types one pair into Old and New, and optionally adds it with More.
void Pair(QWidget& dlg, const char* old, const char* with, bool more = true) {
  Type(Field(dlg, "old"), QString::fromLatin1(old));
  Type(Field(dlg, "new"), QString::fromLatin1(with));
  if (more) Click(dlg, "more");
}

// Also used on a dialog that opens again with its names filled in, so Type has to replace the text
// in a field and not add to it.
void Names(QWidget& dlg, const std::string& in, const std::string& out) {
  Type(Field(dlg, "in"), QString::fromStdString(in));
  Type(Field(dlg, "out"), QString::fromStdString(out));
}

// One text per row in the table's order, as in "ab=X". The order counts, since an earlier pair
// wins over a later one.
QStringList TableLines(QWidget& dlg) {
  QStringList lines;
  auto* list = Child<QListWidget>(dlg, "table");
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Answers the Browse buttons with a path per title, keeping the titles asked.
class ScriptedChooser final : public IFileChooser {
 public:
  QString ChooseFileToOpen(QWidget*) override { return {}; }
  QString ChooseFileToSave(QWidget*) override { return {}; }
  QString ChooseTranslationFile(QWidget*, const QString& title, bool output) override {
    // The titles are kept in the order asked, which shows that each Browse button asked for its
    // own file.
    titles << title;
    return output ? out : in;
  }
  QString in, out;
  QStringList titles;
};

// Holds the fixture together with its frame. fx has to be declared before frame, because members
// are initialised in that order and the reference comes from fx.MakeShown().
struct TranslateFrame {
  TranslateFrame() : frame(fx.MakeShown()) { frame.activateWindow(); }
  // Runs the command with action driving its dialog; false when no dialog opened.
  bool Run(std::function<void(CTranslateDlg&)> action) {
    // The driver is set up before the command, because the command doesn't return while the dialog
    // is open; action runs inside the dialog's own event loop. opened stays false when the command
    // ends without showing a dialog, so callers can check that their action ran at all.
    bool opened = false;
    test::WhenModal<CTranslateDlg>(&frame, [&](CTranslateDlg& dlg) {
      opened = true;
      action(dlg);
    });
    frame.ExecuteCommand(ID_TRANSLATE_FILE);
    return opened;
  }
  // The texts of the prompts in the order they were raised. Comparing the whole list also shows
  // that no further message came.
  std::vector<std::string> Told() const { return fx.prompts.Texts(); }

  test::FrameFixture fx;
  CMainFrame& frame;
};

using Texts = std::vector<std::string>;

}  // namespace

class TranslateCommandTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this once, before the first test.
  void initTestCase() { test::DropRaiseWarnings(); }
  void morePairsAndThePairLeftTypedMakeTheTable();
  void browseNamesTheFilesThroughTheChooser();
  void oldAndNewTakeAtMost999Characters();
  void anOutputLinkedToTheInputIsRefused();
  void cancelWritesNothing();
  void failuresAreToldNotCounted_data();
  void failuresAreToldNotCounted();
};

// Pairs are tried in table order at each place in the input. "abcab" becomes "XcX" with two
// replacements, "abc" becomes "Xc" with one, and the two CR LF ends, written in the table as
// decimal codes in brackets, become a bare LF. That is 2 + 1 + 2 = 5 translations.
void TranslateCommandTest::morePairsAndThePairLeftTypedMakeTheTable() {
  TranslateFrame t;
  t.fx.dir.Write("in.txt", "abcab\r\nabc\r\n");
  // Relative names are the working directory's, which the frame shows afterwards.
  const std::filesystem::path before = std::filesystem::current_path();
  // The dialog gets bare names below, so the working directory is what leads them to the fixture's
  // files.
  std::filesystem::current_path(t.fx.dir.Path());
  QStringList shown;
  bool busy = false;
  const bool opened = t.Run([&](CTranslateDlg& dlg) {
    // Busy is a state of the open dialog, so it is read in here and checked later; after the
    // command the frame is expected to be free again.
    busy = t.frame.IsBusy();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("String Translation"));
    Pair(dlg, "ab", "X");
    // More moves the pair into the table and clears both fields for the next one. A check that
    // fails in here leaves the lambda and not the test function.
    QVERIFY(Field(dlg, "old")->text().isEmpty());
    QVERIFY(Field(dlg, "new")->text().isEmpty());
    Pair(dlg, "abc", "Y");  // never wins: "ab" comes first
    // An Old that is empty has nothing to look for, and More adds no row for it.
    Pair(dlg, "", "ignored");
    Pair(dlg, "[013][010]", "[010]", false);  // still typed at Do It
    Names(dlg, "in.txt", "out.txt");
    // Read before Do It, so the pair still in the fields isn't among the rows, although it takes
    // part in the translation.
    shown = TableLines(dlg);
    Click(dlg, "ok");
  });
  // Put back before the first check, since a failing check returns from the function and would
  // leave the later tests in this directory.
  std::filesystem::current_path(before);
  QVERIFY(opened);
  QVERIFY(busy);
  QCOMPARE(shown, (QStringList{"ab=X", "abc=Y"}));
  QCOMPARE(test::TempDir::Read(t.fx.dir.File("out.txt")), std::string("XcX\nXc\n"));
  QCOMPARE(t.Told(), Texts{"# Translations: 5"});
  QVERIFY(!t.frame.IsBusy());
  QCOMPARE(t.frame.CurrentPath(), t.fx.dir.Path() + "/");
  QCOMPARE(t.frame.OptionBar()->Combo(IDC_PATHS)->currentText(),
           QString::fromStdString(t.fx.dir.Path() + "/"));
}

void TranslateCommandTest::browseNamesTheFilesThroughTheChooser() {
  TranslateFrame t;
  ScriptedChooser chooser;
  t.frame.SetFileChooser(&chooser);
  const std::string in = t.fx.dir.Write("in.txt", "a-a");
  // The answers are set before the dialog runs, because the chooser gives them out when a Browse
  // button is clicked.
  chooser.in = QString::fromStdString(in);
  chooser.out = QString::fromStdString(t.fx.dir.File("picked.txt"));
  QVERIFY(t.Run([&](CTranslateDlg& dlg) {
    Pair(dlg, "-", "", false);  // an empty New deletes
    Click(dlg, "browseIn");
    Click(dlg, "browseOut");
    // Browse keeps what was typed.
    QCOMPARE(Field(dlg, "old")->text(), QStringLiteral("-"));
    QCOMPARE(Field(dlg, "in")->text(), chooser.in);
    QCOMPARE(Field(dlg, "out")->text(), chooser.out);
    // Return in a field works like Do It: the output is written without a click on the button.
    QTest::keyClick(Field(dlg, "out"), Qt::Key_Return);
  }));
  QCOMPARE(chooser.titles, (QStringList{"Select Input File", "Select Output File"}));
  QCOMPARE(test::TempDir::Read(t.fx.dir.File("picked.txt")), std::string("aa"));
  QCOMPARE(t.Told(), Texts{"# Translations: 1"});
}

void TranslateCommandTest::oldAndNewTakeAtMost999Characters() {
  TranslateFrame t;
  QVERIFY(t.Run([&](CTranslateDlg& dlg) {
    for (const char* name : {"old", "new"}) {
      // One character more than the limit, so a length of 999 shows that the field cut the text.
      Type(Field(dlg, name), QString(1000, QLatin1Char('x')));
      QCOMPARE(Field(dlg, name)->text().size(), 999);
    }
  }));
}

void TranslateCommandTest::anOutputLinkedToTheInputIsRefused() {
  TranslateFrame t;
  const std::string in = t.fx.dir.Write("in.txt", "abc");
  const std::string link = t.fx.dir.File("link.txt");
  const std::string out = t.fx.dir.File("out.txt");
  // Writing through the link would overwrite the file being read, so comparing the two names as
  // text isn't enough to notice it.
  std::filesystem::create_symlink(in, link);
  // After the refusal the dialog opens again with the table and the names as typed.
  QStringList again;
  QString inAgain, outAgain;
  // The second dialog opens after the refusal, still within the first Run. Its driver is therefore
  // set up while the prompt is being asked; once Run returns it would be too late.
  t.fx.prompts.whileAsked = [&](const Prompt&) {
    test::WhenModal<CTranslateDlg>(&t.frame, [&](CTranslateDlg& dlg) {
      again = TableLines(dlg);
      inAgain = Field(dlg, "in")->text();
      outAgain = Field(dlg, "out")->text();
      Names(dlg, in, out);
      Click(dlg, "ok");
    });
  };
  QVERIFY(t.Run([&](CTranslateDlg& dlg) {
    // [098] is the decimal code of "b", so "abc" becomes "aBBc" with one translation.
    Pair(dlg, "[098]", "BB", false);
    Names(dlg, in, link);
    Click(dlg, "ok");
  }));
  QCOMPARE(t.Told(), (Texts{"Cannot overwrite input file", "# Translations: 1"}));
  // The pair was still in the fields at Do It and has moved into the table, in the spelling it was
  // typed with and not as the character it stands for.
  QCOMPARE(again, QStringList{"[098]=BB"});
  QCOMPARE(inAgain, QString::fromStdString(in));
  QCOMPARE(outAgain, QString::fromStdString(link));
  // The refusal came before anything was opened for writing: the input has its text, and the link
  // is still a link.
  QCOMPARE(test::TempDir::Read(in), std::string("abc"));
  QVERIFY(std::filesystem::is_symlink(link));
  QCOMPARE(test::TempDir::Read(out), std::string("aBBc"));
  QVERIFY(!t.frame.IsBusy());
}

void TranslateCommandTest::cancelWritesNothing() {
  TranslateFrame t;
  const std::string in = t.fx.dir.Write("in.txt", "abc");
  const std::string out = t.fx.dir.File("out.txt");
  QVERIFY(t.Run([&](CTranslateDlg& dlg) {
    // The pair and both names are complete, so Cancel is the one thing that keeps the output from
    // being written.
    Pair(dlg, "b", "BB");
    Names(dlg, in, out);
    Click(dlg, "cancel");
  }));
  QVERIFY(!std::filesystem::exists(out));
  QVERIFY(t.Told().empty());
  QVERIFY(!t.frame.IsBusy());
}

void TranslateCommandTest::failuresAreToldNotCounted_data() {
  QTest::addColumn<QString>("inName");
  QTest::addColumn<QString>("outName");
  QTest::addColumn<QString>("told");
  // The rows give names relative to the fixture's directory. That directory isn't known when the
  // table is filled, so %1 holds its place in the message until the test runs.
  QTest::newRow("read-only output") << "in.txt"
                                    << "readonly.txt"
                                    << "Cannot overwrite read-only file";
  QTest::newRow("missing input") << "none.txt"
                                 << "out.txt"
                                 << "Cannot open %1/none.txt";
  QTest::newRow("output in a missing directory") << "in.txt"
                                                 << "no/out.txt"
                                                 << "Cannot create %1/no/out.txt";
}

void TranslateCommandTest::failuresAreToldNotCounted() {
  QFETCH(QString, inName);
  QFETCH(QString, outName);
  QFETCH(QString, told);
  TranslateFrame t;
  t.fx.dir.Write("in.txt", "abc");
  const std::string readOnly = t.fx.dir.Write("readonly.txt", "kept");
  // Leaves the owner no right to write, which makes this the read-only output of the first row.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  const std::string in = t.fx.dir.File(inName.toStdString());
  const std::string out = t.fx.dir.File(outName.toStdString());
  QVERIFY(t.Run([&](CTranslateDlg& dlg) {
    Pair(dlg, "b", "BB");
    Names(dlg, in, out);
    Click(dlg, "ok");
  }));
  told.replace(QStringLiteral("%1"), QString::fromStdString(t.fx.dir.Path()));
  // The failure is the single message, so no count of translations follows it.
  QCOMPARE(t.Told(), Texts{told.toStdString()});
  QCOMPARE(test::TempDir::Read(readOnly), std::string("kept"));
  // A missing input is noticed before the output is created, so no empty out.txt is left behind.
  QVERIFY(!std::filesystem::exists(t.fx.dir.File("out.txt")));
}

QTEST_MAIN(TranslateCommandTest)
#include "translate_command_test.moc"
