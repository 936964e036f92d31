#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>
#include <QToolBar>
#include <QtTest/QtTest>

#include "frame_fixture.h"
#include "panes/command_ids.h"
#include "panes/option_bar.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

// PELLORA.INI: what a first start looks like, and what an exit keeps.
class SettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void firstStartDefaults();
  void everyValueRoundTrips();
  void listsKeepTheirTwentyMostRecent();
  void aMinimisedWindowKeepsItsPlacement();
  void handEditedValuesAreNotValidated();
  void resetSearchDataEmptiesTheLists();
};

namespace {

QStringList Entries(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}

}  // namespace

void SettingsTest::firstStartDefaults() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.MakeShown();
  COptionBar* bar = frame.OptionBar();
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->count(), 0);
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
  QCOMPARE(frame.geometry().topLeft(), QPoint(50, 50));
  QVERIFY(frame.IdealPaneSizes() == (CMainFrame::PaneSizes{100, 75, 25, 100, 100}));
  QCOMPARE(frame.SplitMain()->sizes().value(0), 75);
  QCOMPARE(frame.SplitLeft()->sizes().value(0), 25);
}

void SettingsTest::everyValueRoundTrips() {
  test::FrameFixture fx;
  std::string written =
      "[Paths]\nCount=2\nPath1=/srv/Src/\nPath2=/usr/include/\n"
      "[Extensions]\nCount=1\nExtension1=.c;.h\n"
      "[Searches]\nCount=2\nSearch1=Mutex\nSearch2=foo[3]bar\n"
      "[Settings]\nRecurse=0\nCase=1\nWholeWord=1\nMultitask=0\n"
      "TabSize=4\nLineWrapCol=72\nLMargin=0.25\nLineNum=0\nHeader=0\n"
      "FilePane=500\nSearchPane=150\nDirPane=120\nMsgPane=40\nMsgPaneC=260\nShowOptions=0\n"
      "Autoload=1\nLeft=60\nTop=70\nRight=1060\nBottom=870\n"
      "[Font]\nHeight=15\nWidth=0\nWeight=400\nItalic=1\nUnderline=0\nStrikeOut=1\nCharSet=0\n"
      "OutputPrecision=3\nClipPrecision=2\nQuality=2\nPitchAndFamily=49\n"
      "FaceName=DejaVu Sans Mono\n";
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", written);
  CMainFrame& frame = fx.MakeShown();
  COptionBar* bar = frame.OptionBar();
  QCOMPARE(Entries(bar->Combo(IDC_PATHS)), QStringList({"/srv/Src/", "/usr/include/"}));
  QCOMPARE(Entries(bar->Combo(IDC_SEARCH_TEXT)), QStringList({"Mutex", "foo[3]bar"}));
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->currentText(), QStringLiteral("Mutex"));
  QCOMPARE(bar->Combo(IDC_EXTENSIONS)->currentText(), QStringLiteral(".c;.h"));
  QVERIFY(!bar->Check(IDC_DEEP_SEARCH)->isChecked());
  QVERIFY(bar->Check(IDC_CHECK_CASE)->isChecked() && bar->Check(IDC_WHOLE_WORDS)->isChecked());
  QVERIFY(frame.OptionBarDock()->isHidden());
  QCOMPARE(frame.SplitMain()->sizes().value(0), 260);
  QCOMPARE(frame.SplitLeft()->sizes().value(0), 40);
  QCOMPARE(frame.SplitLists()->sizes().value(0), 120);
  QCOMPARE(frame.View()->ViewLogFont().lfFaceName, std::string("DejaVu Sans Mono"));
  QCOMPARE(frame.geometry(), QRect(60, 70, 1000, 800));

  frame.close();
  ProfileFile saved = fx.Ini();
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
      {"Settings", "Left", "60"},
      {"Settings", "Top", "70"},
      {"Settings", "Right", "1060"},
      {"Settings", "Bottom", "870"},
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
    QCOMPARE(saved.GetString(k.section, k.key, "<missing>", 511), std::string(k.value));
  }
  QVERIFY(!saved.GetString("Settings", "CurrentPath", "", 511).empty());
}

void SettingsTest::listsKeepTheirTwentyMostRecent() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  QComboBox* search = frame.OptionBar()->Combo(IDC_SEARCH_TEXT);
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
  frame.setGeometry(100, 100, 700, 500);
  frame.showMinimized();
  QTRY_VERIFY(frame.isMinimized());
  frame.close();
  ProfileFile saved = fx.Ini();
  QCOMPARE(saved.GetInt("Settings", "Left", -1), 11);
  QCOMPARE(saved.GetInt("Settings", "Bottom", -1), 514);
}

void SettingsTest::handEditedValuesAreNotValidated() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", "[settings]\nlinenum=5\nTabSize=12ab\nLMargin=junk\n");
  CMainFrame& frame = fx.Make();
  QVERIFY(frame.LineNumbersOn());
  QCOMPARE(frame.TabSize(), 12);
  QCOMPARE(frame.LeftMargin(), 0.0f);
  frame.close();
  QCOMPARE(fx.Ini().GetString("Settings", "LineNum", "", 9), std::string("1"));
  // The key keeps the spelling it had in the file.
  QVERIFY(fx.Ini().Lines().end() !=
          std::find(fx.Ini().Lines().begin(), fx.Ini().Lines().end(), std::string("linenum=1")));
}

void SettingsTest::resetSearchDataEmptiesTheLists() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI",
               "[Searches]\nCount=1\nSearch1=foo\n[Extensions]\nCount=1\nExtension1=.c\n"
               "[Settings]\nLeft=30\nTop=40\nRight=830\nBottom=640\n");
  CMainFrame& frame = fx.MakeShown();
  QCOMPARE(frame.OptionBar()->Combo(IDC_SEARCH_TEXT)->count(), 1);
  frame.setGeometry(200, 200, 600, 400);
  QVERIFY(frame.ExecuteCommand(ID_RESET_SEARCH_DATA));
  COptionBar* bar = frame.OptionBar();
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->count(), 0);
  QCOMPARE(bar->Combo(IDC_SEARCH_TEXT)->currentText(), QString());
  QCOMPARE(bar->Combo(IDC_EXTENSIONS)->currentText(), QStringLiteral(".*"));
  QCOMPARE(frame.geometry().topLeft(), QPoint(30, 40));
  ProfileFile file = fx.Ini();
  QCOMPARE(file.GetInt("Searches", "Count", -1), 0);
  QCOMPARE(file.GetInt("Extensions", "Count", -1), 0);
  QCOMPARE(file.GetString("Searches", "Search1", "", 9), std::string("foo"));  // ignored by count
}

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
