/*
 * Runs the main frame against a PELLORA.INI in a fixture's own directory and compares the file's
 * text with what the frame shows, in both directions. The path is the same in most tests: write
 * the INI, call Make() or MakeShown(), which builds the frame from it, look at the widgets and
 * getters, then close() the frame, which writes the settings back, and read them through fx.Ini().
 * The order matters, since an INI written after the frame is built has no say in it. A second
 * Make() on the same fixture stands for a restart, as it reads what the first frame's close()
 * left.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QtTest/QtTest>
#include <functional>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/option_bar.h"
#include "shell/first_start.h"
#include "support/hang_guard.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

// PELLORA.INI: what a first start looks like, and what an exit keeps.
class SettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void firstStartDefaults();
  void firstStartTakesTheDesignsShareOfTheScreen();
  void everyValueRoundTrips();
  void listsKeepTheirTwentyMostRecent();
  void aMinimisedWindowKeepsItsPlacement();
  void handEditedValuesReadAsTheFileFormatSays();
  void valuesOutsideTheirRangesReadAsTheDefault();
  void resetSearchDataEmptiesTheLists();
  void aLineBreakInAFileNameCorruptsNoSetting();
  void blanksAroundASearchTextSurviveARestart();
  // Qt Test calls the slot with the _data suffix first to fill a table, then runs the slot of the
  // same name once for each row, so the two names have to stay in step.
  void autoloadOpensTheLastFileAtStartUp_data();
  void autoloadOpensTheLastFileAtStartUp();
  void aSettingsPathThatIsNoRegularFileHangsNothing_data();
  void aSettingsPathThatIsNoRegularFileHangsNothing();
};

namespace {

// Lists the entries from top to bottom, which is the order of the numbered keys: Path1 in the file
// is entry 0 here. The text in the edit field is not part of it.
QStringList Entries(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

// What body writes to standard error.
template <typename Body>
std::string StandardError(Body body) {
  // Text buffered before the call goes to the real stream first, so it can't end up in the
  // capture.
  std::fflush(stderr);
  FILE* capture = std::tmpfile();
  // The swap is made on the descriptor and not on the FILE, so output that bypasses stdio is
  // caught as well. The duplicate keeps the real stream open until it is put back.
  int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  // body has to return normally, because the plain statements after it are what give standard
  // error back.
  body();
  // Flushed while the descriptor still leads to the capture; text left in the buffer would
  // otherwise come out on the real stream.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  // The duplicated descriptor shares its file offset with the capture, which therefore stands at
  // the end of what was written.
  std::rewind(capture);
  std::string text;
  // c is an int so that EOF stays distinct from a byte of value 255.
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  // Closing a tmpfile() also deletes it.
  std::fclose(capture);
  return text;
}

}  // namespace

// No INI is written before the frame is made, so the values compared here are the built-in
// defaults. Other tests rely on the same numbers, such as a tab size of 2 and a weight of 700,
// when a value falls back.
void SettingsTest::firstStartDefaults() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  COptionBar* bar = frame.OptionBar();
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->count(), 0);
  // The list is empty although the field shows a text: ".*" is put in the edit field and is not an
  // entry, so it doesn't count as history.
  QCOMPARE(bar->Combo(IDC_EXTENSIONS)->count(), 0);
  QCOMPARE(bar->Combo(IDC_EXTENSIONS)->currentText(), QStringLiteral(".*"));
  QString cwd = QDir::currentPath() + QLatin1Char('/');
  QCOMPARE(bar->Combo(IDC_PATHS)->currentText(), cwd);
  QVERIFY(bar->Check(IDC_DEEP_SEARCH)->isChecked());
  QVERIFY(!bar->Check(IDC_CHECK_CASE)->isChecked());
  QVERIFY(!bar->Check(IDC_WHOLE_WORDS)->isChecked());
  const LogFont& font = frame.GetLogFont();
  QCOMPARE(font.lfFaceName, std::string("Arial"));
  QCOMPARE(font.lfHeight, 11);
  QCOMPARE(font.lfWeight, 700);
  QCOMPARE(frame.View()->ViewLogFont().lfFaceName, std::string("Arial"));
  QCOMPARE(frame.TabSize(), 2);
  QVERIFY(frame.LineNumbersOn() && frame.HeaderOn() && frame.MultitaskOn());
  QCOMPARE(frame.LeftMargin(), 0.0f);
  QVERIFY(!frame.OptionBarDock()->isHidden());
  // The design's 640x480 shares of the offscreen screen, as wide as the bars need.
  const FirstStartPlacement first = FirstStartPlacementIn(
      QGuiApplication::primaryScreen()->availableGeometry(), frame.sizeHint());
  QCOMPARE(frame.geometry(), first.window);
  QVERIFY(frame.IdealPaneSizes() == (CMainFrame::PaneSizes{100, first.column, 25, 100, 100}));
  // The ideal sizes are also the sizes laid out: the computed column is the first pane of the main
  // splitter, and the 25 is the first pane of the left one.
  QCOMPARE(frame.SplitMain()->sizes().value(0), first.column);
  QCOMPARE(frame.SplitLeft()->sizes().value(0), 25);
}

// The expected numbers scale a 640x480 design to the screen, each axis by itself, and drop the
// fraction. On 1920x1080 the factors are 3 and 2.25: x is 50 * 3 = 150, y is 50 * 2.25 = 112.5 and
// becomes 112, the height is 250 * 2.25 = 562.5 and becomes 562, and the column is 75 * 3 = 225.
// The origin of the available area is added afterwards, so a second screen at x 1920 gives 1920 +
// 200.
void SettingsTest::firstStartTakesTheDesignsShareOfTheScreen() {
  const struct {
    QRect available;
    QRect window;
    int column;
  } cases[] = {
      {{0, 0, 640, 480}, {50, 50, 350, 250}, 75},
      {{0, 0, 1920, 1080}, {150, 112, 1050, 562}, 225},
      {{1920, 30, 2560, 1410}, {1920 + 200, 30 + 146, 1400, 734}, 300},  // a second screen, a panel
  };
  for (const auto& c : cases) {
    const FirstStartPlacement placement = FirstStartPlacementIn(c.available);
    QCOMPARE(placement.window, c.window);
    QCOMPARE(placement.column, c.column);
  }
  // The fields share what the window gives beyond the bar's template width.
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  COptionBar* bar = frame.OptionBar();
  // Called through QWidget, where sizeHint() is public; the call is virtual, so it still gives the
  // bar's own hint.
  const int templateWidth = static_cast<const QWidget*>(bar)->sizeHint().width();
  frame.resize(templateWidth * 3 / 4, frame.height());
  // The layout follows a resize through the event loop, so the width is polled and not read at
  // once.
  QTRY_VERIFY(bar->width() < templateWidth);
  const int narrow = bar->width();
  // Narrower than the template, the fields give the room: the boxes stay whole.
  for (int id : {IDC_CHECK_CASE, IDC_DEEP_SEARCH, IDC_WHOLE_WORDS}) {
    QVERIFY(bar->Check(id)->width() >= bar->Check(id)->sizeHint().width());
    QVERIFY(bar->Check(id)->geometry().right() < narrow);
  }
  const int ids[] = {IDC_SEARCH_TEXT, IDC_PATHS, IDC_EXTENSIONS};
  QRect fields[3];
  // Taken while the bar is still narrow. The checks after the second resize compare against these
  // positions, so this has to stay before it.
  for (int i = 0; i < 3; ++i) fields[i] = bar->Combo(ids[i])->geometry();
  const QRect whole = bar->Check(IDC_WHOLE_WORDS)->geometry();
  frame.resize(templateWidth + 400, frame.height());
  QTRY_VERIFY(bar->width() > templateWidth + 300);
  int grown = 0;
  for (int i = 0; i < 3; ++i) {
    const QRect now = bar->Combo(ids[i])->geometry();
    QVERIFY(now.width() > fields[i].width() + 50);
    grown += now.width() - fields[i].width();
  }
  // The growth of the three fields adds up to the growth of the whole bar, so nothing else in it
  // took any room. If the bar went from 600 to 1000 pixels, the three differences would have to
  // sum to 400.
  QCOMPARE(grown, bar->width() - narrow);
  // The box keeps its size and moves right by exactly what the fields gained, which places it
  // after all three of them.
  QCOMPARE(bar->Check(IDC_WHOLE_WORDS)->geometry(), whole.translated(grown, 0));
  QVERIFY(bar->Combo(IDC_EXTENSIONS)->geometry().right() < bar->Check(IDC_DEEP_SEARCH)->x());
}

// Values such as TabSize=4, Recurse=0 and Weight=400 differ from the defaults 2, on and 700, so a
// key that gets lost can't pass by falling back to its default. The values are checked twice,
// first in the running frame and then in the file that close() writes.
void SettingsTest::everyValueRoundTrips() {
  test::FrameFixture fx;
  std::string written =
      "[Paths]\nCount=2\nPath1=/srv/Src/\nPath2=/usr/include/\n"
      "[Extensions]\nCount=1\nExtension1=.c;.h\n"
      "[Searches]\nCount=2\nSearch1=Mutex\nSearch2=foo[3]bar\n"
      "[Settings]\nRecurse=0\nCase=1\nWholeWord=1\nMultitask=0\n"
      "TabSize=4\nLineWrapCol=72\nLMargin=0.25\nLineNum=0\nHeader=0\n"
      "FilePane=500\nSearchPane=150\nDirPane=120\nMsgPane=40\nMsgPaneC=260\nShowOptions=0\n"
      "Autoload=1\nLeft=10\nTop=70\nRight=790\nBottom=670\n"
      "[Font]\nHeight=15\nWidth=0\nWeight=400\nItalic=1\nUnderline=0\nStrikeOut=1\nCharSet=0\n"
      "OutputPrecision=3\nClipPrecision=2\nQuality=2\nPitchAndFamily=49\n"
      "FaceName=DejaVu Sans Mono\n";
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", written);
  CMainFrame& frame = fx.MakeShown();
  COptionBar* bar = frame.OptionBar();
  QCOMPARE(Entries(bar->Combo(IDC_PATHS)), QStringList({"/srv/Src/", "/usr/include/"}));
  QCOMPARE(Entries(bar->Combo(IDC_SEARCH_TEXT)), QStringList({"Mutex", "foo[3]bar"}));
  // The field starts with the first entry of its list, where an empty list leaves the default
  // text.
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->currentText(), QStringLiteral("Mutex"));
  QCOMPARE(bar->Combo(IDC_EXTENSIONS)->currentText(), QStringLiteral(".c;.h"));
  QVERIFY(!bar->Check(IDC_DEEP_SEARCH)->isChecked());
  QVERIFY(bar->Check(IDC_CHECK_CASE)->isChecked() && bar->Check(IDC_WHOLE_WORDS)->isChecked());
  QVERIFY(frame.OptionBarDock()->isHidden());
  // MsgPaneC sets the main splitter's first pane, MsgPane the left splitter's and DirPane that of
  // the two lists.
  QCOMPARE(frame.SplitMain()->sizes().value(0), 260);
  QCOMPARE(frame.SplitLeft()->sizes().value(0), 40);
  QCOMPARE(frame.SplitLists()->sizes().value(0), 120);
  QCOMPARE(frame.View()->ViewLogFont().lfFaceName, std::string("DejaVu Sans Mono"));
  // Right and Bottom are edges and not sizes: 790 - 10 gives the width 780, and 670 - 70 the
  // height 600.
  QCOMPARE(frame.geometry(), QRect(10, 70, 780, 600));

  frame.close();
  // Read after close(), as that is when the settings are written.
  ProfileFile saved = fx.Ini();
  // The values are compared as text, so the expected form is the one the frame writes: LMargin
  // went in as 0.25 and comes back with six decimals.
  struct Key {
    const char* section;
    const char* key;
    const char* value;
  } keys[] = {
      {"Paths", "Count", "2"},
      {"Paths", "Path1", "/srv/Src/"},
      {"Extensions", "Extension1", ".c;.h"},
      {"Searches", "Search2", "foo[3]bar"},
      {"Settings", "Recurse", "0"},
      {"Settings", "Case", "1"},
      {"Settings", "WholeWord", "1"},
      {"Settings", "Multitask", "0"},
      {"Settings", "TabSize", "4"},
      {"Settings", "LineWrapCol", "72"},
      {"Settings", "LMargin", "0.250000"},
      {"Settings", "LineNum", "0"},
      {"Settings", "Header", "0"},
      {"Settings", "MsgPaneC", "260"},
      {"Settings", "MsgPane", "40"},
      {"Settings", "DirPane", "120"},
      {"Settings", "ShowOptions", "0"},
      {"Settings", "Autoload", "1"},
      {"Settings", "Left", "10"},
      {"Settings", "Top", "70"},
      {"Settings", "Right", "790"},
      {"Settings", "Bottom", "670"},
      {"Font", "Height", "15"},
      {"Font", "Weight", "400"},
      {"Font", "Italic", "1"},
      {"Font", "StrikeOut", "1"},
      {"Font", "OutputPrecision", "3"},
      {"Font", "ClipPrecision", "2"},
      {"Font", "Quality", "2"},
      {"Font", "PitchAndFamily", "49"},
      {"Font", "FaceName", "DejaVu Sans Mono"},
  };
  for (const Key& k : keys) {
    // The fallback is a text that no row expects, so an absent key can't be taken for a stored
    // value.
    QCOMPARE(saved.GetString(k.section, k.key, "<missing>", 511), std::string(k.value));
  }
  // Checked for being there and no more, since the path depends on the directory the test runs in.
  QVERIFY(!saved.GetString("Settings", "CurrentPath", "", 511).empty());
}

void SettingsTest::listsKeepTheirTwentyMostRecent() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  QComboBox* search = frame.OptionBar()->Combo(IDC_SEARCH_TEXT);
  // Inserting at index 0 puts the newest first, so the list reads text25 down to text1. Twenty
  // entries are kept from the top: Search1 is text25 and Search20 is text6, while text5 to text1
  // are dropped.
  for (int i = 1; i <= 25; ++i) search->insertItem(0, QStringLiteral("text%1").arg(i));
  frame.close();
  ProfileFile saved = fx.Ini();
  QCOMPARE(saved.GetInt("Searches", "Count", -1), 20);
  QCOMPARE(saved.GetString("Searches", "Search1", "", 511), std::string("text25"));
  QCOMPARE(saved.GetString("Searches", "Search20", "", 511), std::string("text6"));
}

void SettingsTest::aMinimisedWindowKeepsItsPlacement() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", "[Settings]\nLeft=11\nTop=12\nRight=613\nBottom=514\n");
  CMainFrame& frame = fx.MakeShown();
  // Moved away from the placement in the file, so that the numbers read at the end can come from
  // the file alone: Left is still 11 and not the 100 set here.
  frame.setGeometry(100, 100, 700, 500);
  frame.showMinimized();
  // The window state may change with a delay, and close() has to find the window minimised for
  // this case to be the one tested.
  QTRY_VERIFY(frame.isMinimized());
  frame.close();
  ProfileFile saved = fx.Ini();
  QCOMPARE(saved.GetInt("Settings", "Left", -1), 11);
  QCOMPARE(saved.GetInt("Settings", "Bottom", -1), 514);
}

// Section and key names match without regard to case. A switch is on for any number but 0, so 5
// reads as on; a number is read up to the first character that doesn't fit, so "12ab" is 12; text
// without a leading number reads as 0.
void SettingsTest::handEditedValuesReadAsTheFileFormatSays() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", "[settings]\nlinenum=5\nTabSize=12ab\nLMargin=junk\n");
  CMainFrame& frame = fx.Make();
  QVERIFY(frame.LineNumbersOn());
  QCOMPARE(frame.TabSize(), 12);
  QCOMPARE(frame.LeftMargin(), 0.0f);
  frame.close();
  // The 5 was read as a switch and is written back in its plain form, 1.
  QCOMPARE(fx.Ini().GetString("Settings", "LineNum", "", 9), std::string("1"));
  // The key keeps the spelling it had in the file.
  QVERIFY(fx.Ini().Lines().end() !=
          std::find(fx.Ini().Lines().begin(), fx.Ini().Lines().end(), std::string("linenum=1")));
}

// TabSize=300000000 made a 4-byte file 300 MB of blanks, a huge Count hung the
// start, and Height=-2147483648 reached std::abs.
void SettingsTest::valuesOutsideTheirRangesReadAsTheDefault() {
  // More entries than a list may hold, with a Count that agrees with them, so the limit of twenty
  // is what cuts them and not a wrong count.
  std::string manyEntries = "[Paths]\nCount=25\n";
  for (int i = 1; i <= 25; ++i)
    manyEntries += "Path" + std::to_string(i) + "=/p" + std::to_string(i) + "\n";
  using Value = std::function<double(const CMainFrame&)>;
  // These readers turn ints and floats into double so that one table can hold them. The expected
  // values are whole numbers, which a double holds exactly, so comparing with == is sound.
  const Value tabSize = [](const CMainFrame& f) { return f.TabSize(); };
  const Value wrap = [](const CMainFrame& f) { return f.LineWrapCol(); };
  const Value margin = [](const CMainFrame& f) { return f.LeftMargin(); };
  const Value height = [](const CMainFrame& f) { return f.View()->ViewLogFont().lfHeight; };
  const Value weight = [](const CMainFrame& f) { return f.GetLogFont().lfWeight; };
  const Value italic = [](const CMainFrame& f) { return f.GetLogFont().lfItalic; };
  const Value filePane = [](const CMainFrame& f) { return f.IdealPaneSizes().filePane; };
  const Value msgPane = [](const CMainFrame& f) { return f.IdealPaneSizes().msgPane; };
  const Value searches = [](const CMainFrame& f) {
    return f.OptionBar()->Combo(IDC_SEARCH_TEXT)->count();
  };
  const Value paths = [](const CMainFrame& f) { return f.OptionBar()->Combo(IDC_PATHS)->count(); };
  // The default width, or the least the bars need where that is more.
  const Value width = [](const CMainFrame& f) {
    // The real width depends on the style and the fonts. When it equals the larger of 350 and the
    // least width, the reader answers 350, so the table can name one number: with a least width of
    // 500, a window 500 wide reads as 350 and one 600 wide as 600.
    const int least = f.minimumSizeHint().expandedTo(f.minimumSize()).width();
    return f.geometry().width() == std::max(350, least) ? 350 : f.geometry().width();
  };
  // The rows come in groups around a limit: 16 is taken as a tab size and 17 reads as the default
  // 2, 683 is taken as a font height and 684 reads as 11. A negative height is valid, as -12
  // shows. A Count beyond the entries present yields the entries present, and a negative one
  // yields none. In the last two rows Right - Left is too large for an int, or negative, and the
  // default width is used.
  const struct {
    std::string ini;
    Value value;
    double expected;
  } cases[] = {
      {"[Settings]\nTabSize=300000000\n", tabSize, 2},
      {"[Settings]\nTabSize=17\n", tabSize, 2},
      {"[Settings]\nTabSize=-1\n", tabSize, 2},
      {"[Settings]\nTabSize=16\n", tabSize, 16},
      {"[Settings]\nTabSize=0\n", tabSize, 0},
      {"[Settings]\nLineWrapCol=201\n", wrap, 0},
      {"[Settings]\nLineWrapCol=200\n", wrap, 200},
      {"[Settings]\nLMargin=8.5\n", margin, 0},
      {"[Settings]\nLMargin=-0.5\n", margin, 0},
      {"[Settings]\nLMargin=8\n", margin, 8},
      {"[Font]\nHeight=-2147483648\n", height, 11},
      {"[Font]\nHeight=684\n", height, 11},
      {"[Font]\nHeight=-12\n", height, -12},
      {"[Font]\nHeight=683\n", height, 683},
      {"[Font]\nWeight=5000\n", weight, 700},
      {"[Font]\nWeight=-1\n", weight, 700},
      {"[Font]\nWeight=1000\n", weight, 1000},
      {"[Font]\nItalic=256\n", italic, 0},
      {"[Settings]\nFilePane=2147483647\n", filePane, 100},
      {"[Settings]\nMsgPane=-5\n", msgPane, 25},
      {"[Searches]\nCount=2147483647\nSearch1=a\nSearch2=b\n", searches, 2},
      {"[Searches]\nCount=-3\nSearch1=a\n", searches, 0},
      {manyEntries, paths, 20},
      {"[Settings]\nLeft=-2147483647\nTop=60\nRight=2147483647\nBottom=460\n", width, 350},
      {"[Settings]\nLeft=500\nTop=60\nRight=100\nBottom=460\n", width, 350},
  };
  for (const auto& c : cases) {
    // A new fixture for each row, so no settings carry over from the row before.
    test::FrameFixture fx;
    std::filesystem::create_directories(fx.dir.File("config"));
    fx.dir.Write("config/PELLORA.INI", c.ini);
    // Declared before Make(), as reading the settings is what might not end. It is destroyed
    // before fx, so taking the fixture down is not under guard.
    test::HangGuard guard(20);
    const CMainFrame& frame = fx.Make();
    // A failing check leaves the function, so the rows after it don't run; the message carries the
    // INI text because the table's rows have no names.
    QVERIFY2(c.value(frame) == c.expected,
             (c.ini + " reads as " + std::to_string(c.value(frame))).c_str());
  }
}

void SettingsTest::resetSearchDataEmptiesTheLists() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI",
               "[Searches]\nCount=1\nSearch1=foo\n[Extensions]\nCount=1\nExtension1=.c\n"
               "[Settings]\nLeft=30\nTop=40\nRight=730\nBottom=640\n");
  CMainFrame& frame = fx.MakeShown();
  QCOMPARE(frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->count(), 1);
  // Moved off the placement in the file, so that the return to (30, 40) after the command can be
  // seen.
  frame.setGeometry(200, 200, 600, 400);
  QVERIFY(frame.ExecuteCommand(ID_RESET_SEARCH_DATA));
  COptionBar* bar = frame.OptionBar();
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->count(), 0);
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->currentText(), QString());
  QCOMPARE(bar->Combo(IDC_EXTENSIONS)->currentText(), QStringLiteral(".*"));
  QCOMPARE(frame.geometry().topLeft(), QPoint(30, 40));
  // The frame is still open here: the command itself writes the file, and these counts don't wait
  // for close().
  ProfileFile file = fx.Ini();
  QCOMPARE(file.GetInt("Searches", "Count", -1), 0);
  QCOMPARE(file.GetInt("Extensions", "Count", -1), 0);
  QCOMPARE(file.GetString("Searches", "Search1", "", 9), std::string("foo"));  // ignored by count
}

// The name was written raw, so the next start read a [Font] section out of it
// and lost every Settings key written after it.
void SettingsTest::aLineBreakInAFileNameCorruptsNoSetting() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", "[Settings]\nTabSize=4\n[Font]\nFaceName=DejaVu Sans Mono\n");
  // A line break is legal in a POSIX file name. Written as it is, this one would end the LastFile
  // line after "notes" and go on with a section header and a FaceName key.
  std::string name = fx.dir.Write("notes\n[Font]\nFaceName=Injected", "text\n");
  // Showing the file makes it the one that close() stores as LastFile.
  fx.Make().DisplayFile(name, 0, true);
  fx.frame->close();
  // The name comes back whole, line breaks included, so reading undoes whatever writing did to
  // keep it on one line.
  QCOMPARE(fx.Ini().GetString("Settings", "LastFile", "", 4096), name);
  // The restart on the same INI. The font, the tab size and the wrap column come from both
  // sections, so a stray header between them would show up here.
  CMainFrame& again = fx.Make();
  QCOMPARE(again.GetLogFont().lfFaceName, std::string("DejaVu Sans Mono"));
  QCOMPARE(again.TabSize(), 4);
  QCOMPARE(again.LineWrapCol(), 0);
}

void SettingsTest::blanksAroundASearchTextSurviveARestart() {
  test::FrameFixture fx;
  // The blanks belong to the search, as they change what it finds. A reader that trims its values
  // would bring back "int".
  fx.Make().OptionBar()->Combo(IDC_SEARCH_TEXT)->insertItem(0, QStringLiteral("  int  "));
  fx.frame->close();
  QCOMPARE(Entries(fx.Make().OptionBar()->Combo(IDC_SEARCH_TEXT)), QStringList({"  int  "}));
}

void SettingsTest::autoloadOpensTheLastFileAtStartUp_data() {
  QTest::addColumn<bool>("autoload");
  QTest::addColumn<bool>("present");
  QTest::addColumn<bool>("opened");
  QTest::newRow("autoload, file there") << true << true << true;
  QTest::newRow("autoload, file gone") << true << false << false;
  QTest::newRow("no autoload") << false << true << false;
}

void SettingsTest::autoloadOpensTheLastFileAtStartUp() {
  QFETCH(bool, autoload);
  QFETCH(bool, present);
  QFETCH(bool, opened);
  test::FrameFixture fx;
  // The path goes into the INI in either case; in the row "file gone" nothing exists under it.
  const std::string last = fx.dir.File("Last File.txt");
  if (present) fx.dir.Write("Last File.txt", "one\ntwo\nthree\n");
  std::filesystem::create_directories(fx.dir.File("config"));
  // std::to_string turns the bool into an int first, so the key reads 1 or 0 and not true or
  // false.
  fx.dir.Write("config/PELLORA.INI",
               "[Settings]\nAutoload=" + std::to_string(autoload) + "\nLastFile=" + last + "\n");
  CMainFrame& frame = fx.Make();
  QCOMPARE(frame.CurrentFile(), opened ? last : std::string());
  QCOMPARE(frame.View()->Document() != nullptr, opened);
  if (opened) {
    QCOMPARE(frame.View()->GetTopLine(), LineIndex(0));
    // The line break at the end of the text closes the third line and doesn't start a fourth.
    QCOMPARE(frame.View()->GetLineCount(), LineIndex(3));
  }
  // Opening the last file at the start adds nothing to the history, and a file that is gone raises
  // no prompt: the frame just starts empty.
  QVERIFY(frame.History().empty());
  QVERIFY(fx.prompts.asked.empty());
}

void SettingsTest::aSettingsPathThatIsNoRegularFileHangsNothing_data() {
  QTest::addColumn<int>("kind");
  // The file type constants serve as row values that pick the call making the path. They aren't
  // compared with st_mode, which also holds the permission bits.
  QTest::newRow("FIFO") << S_IFIFO;
  QTest::newRow("link to /dev/zero") << S_IFLNK;
  QTest::newRow("directory") << S_IFDIR;
}

// A FIFO blocked the start in its open, /dev/zero was read forever.
void SettingsTest::aSettingsPathThatIsNoRegularFileHangsNothing() {
  QFETCH(int, kind);
  test::FrameFixture fx;
  std::string path = fx.dir.File("settings");
  // All three calls return 0 on success, so one check covers whichever was made.
  int made = kind == S_IFIFO   ? ::mkfifo(path.c_str(), 0600)
             : kind == S_IFLNK ? ::symlink("/dev/zero", path.c_str())
                               : ::mkdir(path.c_str(), 0700);
  QCOMPARE(made, 0);
  // The variable names the settings file in place of the usual path, so it has to be set before
  // the frame is made.
  qputenv("PELLORA_INI", QByteArray::fromStdString(path));
  struct stat before {};
  // lstat() describes a link itself, where stat() would follow it to /dev/zero and tell nothing
  // about the link being replaced.
  QCOMPARE(::lstat(path.c_str(), &before), 0);
  std::string said;
  {
    test::HangGuard guard(20);
    // The capture spans the start alone, so the message counted further down comes from reading
    // the settings and not from the exit.
    said = StandardError([&fx] { fx.Make(); });
    fx.frame->close();  // the exit writes nothing there either
  }
  QCOMPARE(fx.frame->TabSize(), 2);
  QVERIFY(fx.frame->OptionBar()->Check(IDC_DEEP_SEARCH)->isChecked());
  std::string line = "pellora: " + path + ": not a regular file; using the default settings\n";
  // The first and the last place of the line are the same, so it was written exactly once.
  QVERIFY2(said.find(line) != std::string::npos && said.find(line) == said.rfind(line),
           said.c_str());
  struct stat after {};
  QCOMPARE(::lstat(path.c_str(), &after), 0);
  // Writing a new file and renaming it over the path would give another inode, and replacing it by
  // a regular file another mode.
  QCOMPARE(after.st_ino, before.st_ino);
  QCOMPARE(after.st_mode, before.st_mode);
  auto entries = std::filesystem::directory_iterator(fx.dir.Path());
  // The path itself is the one entry, so no temporary file was left beside it.
  QCOMPARE(std::distance(begin(entries), end(entries)), 1);
}

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
