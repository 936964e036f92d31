// The frame's dialog commands: Change Directory and what the frame takes from
// the working directory it leaves; Configure and the settings it passes on.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QtTest>
#include <filesystem>

#include "commands/command_ids.h"
#include "dialog_fields.h"
#include "dialogs/change_dir_dlg.h"
#include "dialogs/config_dlg.h"
#include "frame_fixture.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "platform/qt/path_text.h"
#include "support/modal_driver.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;
namespace fs = std::filesystem;

namespace {

using test::Child;

void Type(QWidget* dlg, const char* name, const QString& text) {
  test::Type(test::Field(*dlg, name), text);
}

// Puts the working directory and HOME back after a test that moves them.
class WorkingDirGuard {
 public:
  WorkingDirGuard() : m_saved(fs::current_path()), m_home(qgetenv("HOME")) {}
  ~WorkingDirGuard() {
    std::error_code ec;
    fs::current_path(m_saved, ec);
    qputenv("HOME", m_home);
  }

 private:
  fs::path m_saved;
  QByteArray m_home;
};

}  // namespace

class DialogCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void changeDirectoryKeepsTheRootPickedThenCancelled();
  void configureTakesTheSettingsBackAndTheFileKeepsThem();
  void configureCancelledChangesNothing();
};

// A right-button release on the path pane opens the dialog; the root picked
// there stays the working directory though the dialog is cancelled, and the
// frame takes it as its current path, with the case and a trailing slash.
void DialogCommandsTest::changeDirectoryKeepsTheRootPickedThenCancelled() {
  WorkingDirGuard guard;
  test::FrameFixture fx;
  const std::string home = fs::canonical(fx.dir.Path()).native();
  const std::string mixed = home + "/Mixed";
  fs::create_directory(mixed);
  // A root of its own holds the start, so that "/" is another drive to pick.
  qputenv("HOME", QByteArray::fromStdString(home));
  fs::current_path(mixed);
  CMainFrame& frame = fx.MakeShown();
  QString shownInDialog;
  bool acted = false;
  test::WhenModal<CChangeDirDlg>(this, [&](CChangeDirDlg& dlg) {
    acted = true;
    shownInDialog = dlg.m_strPath;
    auto* drives = dlg.findChild<QComboBox*>(QStringLiteral("drives"));
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Home);
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  QTest::mouseClick(frame.PathWnd(), Qt::RightButton);
  QVERIFY(acted);
  QCOMPARE(shownInDialog, PathText(mixed + "/"));
  QCOMPARE(fs::current_path().native(), std::string("/"));
  QCOMPARE(frame.CurrentPath(), std::string("/"));
  QCOMPARE(frame.PathWnd()->Text(), QStringLiteral("/"));
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(), QStringLiteral("/"));
}

// The frame's settings reach the dialog (multitask on as "Yes"), OK brings
// them back (multitask off when "No" is picked) and to the viewer, and the
// settings file keeps them for the next start.
void DialogCommandsTest::configureTakesTheSettingsBackAndTheFileKeepsThem() {
  test::FrameFixture fx;
  fs::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI",
               "[Settings]\nTabSize=4\nLMargin=0.5\nLineWrapCol=0\nLineNum=1\nHeader=1\n"
               "Multitask=1\nAutoload=0\n");
  CMainFrame& frame = fx.Make();
  QStringList shown;
  {
    bool acted = false;
    test::WhenModal<CConfigDlg>(this, [&](CConfigDlg& dlg) {
      acted = true;
      QWidget* w = &dlg;
      shown << Child<QLineEdit>(*w, "tabSize")->text() << Child<QLineEdit>(*w, "leftMargin")->text()
            << QString::number(Child<QRadioButton>(*w, "multiTaskYes")->isChecked())
            << QString::number(Child<QCheckBox>(*w, "lineNumbers")->isChecked());
      Type(w, "tabSize", QStringLiteral("8"));
      Type(w, "leftMargin", QStringLiteral("0.25"));
      Type(w, "lineWrapCol", QStringLiteral("66"));
      QTest::mouseClick(Child<QRadioButton>(*w, "multiTaskNo"), Qt::LeftButton);
      QTest::mouseClick(Child<QCheckBox>(*w, "autoload"), Qt::LeftButton);
      QTest::mouseClick(Child<QCheckBox>(*w, "lineNumbers"), Qt::LeftButton);
      QTest::keyClick(Child<QLineEdit>(*w, "lineWrapCol"), Qt::Key_Return);
    });
    QVERIFY(frame.ExecuteCommand(ID_CONFIGURE));
    QVERIFY(acted);
  }
  QCOMPARE(shown, (QStringList{"4", "0.5", "1", "1"}));
  QVERIFY(fx.prompts.asked.empty());
  QCOMPARE(frame.TabSize(), 8);
  QCOMPARE(frame.LeftMargin(), 0.25f);
  QCOMPARE(frame.LineWrapCol(), 66);
  QVERIFY(!frame.MultitaskOn());
  QVERIFY(frame.AutoloadOn());
  QVERIFY(!frame.LineNumbersOn());
  QVERIFY(!frame.View()->LineNumbers());

  frame.close();
  ProfileFile saved = fx.Ini();
  QCOMPARE(saved.GetString("Settings", "TabSize", "", 99), std::string("8"));
  QCOMPARE(saved.GetString("Settings", "LMargin", "", 99), std::string("0.250000"));
  QCOMPARE(saved.GetString("Settings", "LineWrapCol", "", 99), std::string("66"));
  QCOMPARE(saved.GetString("Settings", "Multitask", "", 99), std::string("0"));
  QCOMPARE(saved.GetString("Settings", "Autoload", "", 99), std::string("1"));
  QCOMPARE(saved.GetString("Settings", "LineNum", "", 99), std::string("0"));
  CMainFrame& again = fx.Make();
  QCOMPARE(again.TabSize(), 8);
  QCOMPARE(again.LeftMargin(), 0.25f);
  QCOMPARE(again.LineWrapCol(), 66);
  QVERIFY(!again.MultitaskOn() && again.AutoloadOn() && !again.LineNumbersOn());
  QStringList reopened;
  test::WhenModal<CConfigDlg>(this, [&](CConfigDlg& dlg) {
    QWidget* w = &dlg;
    reopened << QString::number(Child<QRadioButton>(*w, "multiTaskNo")->isChecked())
             << Child<QLineEdit>(*w, "leftMargin")->text();
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QVERIFY(again.ExecuteCommand(ID_CONFIGURE));
  QCOMPARE(reopened, (QStringList{"1", "0.25"}));
}

void DialogCommandsTest::configureCancelledChangesNothing() {
  test::FrameFixture fx;
  CMainFrame& frame = fx.Make();
  const int tab = frame.TabSize();
  const bool multitask = frame.MultitaskOn();
  bool acted = false;
  test::WhenModal<CConfigDlg>(this, [&](CConfigDlg& dlg) {
    acted = true;
    QWidget* w = &dlg;
    Type(w, "tabSize", QStringLiteral("9"));
    QTest::mouseClick(Child<QRadioButton>(*w, multitask ? "multiTaskNo" : "multiTaskYes"),
                      Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(*w, "cancel"), Qt::LeftButton);
  });
  QVERIFY(frame.ExecuteCommand(ID_CONFIGURE));
  QVERIFY(acted);
  QCOMPARE(frame.TabSize(), tab);
  QCOMPARE(frame.MultitaskOn(), multitask);
}

QTEST_MAIN(DialogCommandsTest)
#include "dialog_commands_test.moc"
