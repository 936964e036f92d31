// The frame's dialog commands: Change Directory and what the frame takes from
// the working directory it leaves.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QtTest/QtTest>
#include <filesystem>
#include <functional>

#include "frame_fixture.h"
#include "panes/command_ids.h"
#include "panes/dialogs/change_dir_dlg.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "platform/qt/path_text.h"

using namespace pellora;
using namespace pellora::cmd;
namespace fs = std::filesystem;

namespace {

// Runs act on the first modal dialog that comes up, from inside its exec().
// A dialog still open after act is closed, so a test never blocks on it.
class OnModal {
 public:
  explicit OnModal(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (!m_done) {
        m_done = true;
        m_act(modal);
      }
      if (QApplication::activeModalWidget() == modal) modal->close();
    });
    m_timer.start(10);
  }
  bool Done() const { return m_done; }

 private:
  std::function<void(QWidget*)> m_act;
  QTimer m_timer;
  bool m_done = false;
};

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
  OnModal modal([&](QWidget* w) {
    auto* dlg = qobject_cast<CChangeDirDlg*>(w);
    if (!dlg) return;
    shownInDialog = dlg->m_strPath;
    auto* drives = dlg->findChild<QComboBox*>(QStringLiteral("drives"));
    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Home);
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  QTest::mouseClick(frame.PathWnd(), Qt::RightButton);
  QVERIFY(modal.Done());
  QCOMPARE(shownInDialog, PathText(mixed + "/"));
  QCOMPARE(fs::current_path().native(), std::string("/"));
  QCOMPARE(frame.CurrentPath(), std::string("/"));
  QCOMPARE(frame.PathWnd()->Text(), QStringLiteral("/"));
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(), QStringLiteral("/"));
}

QTEST_MAIN(DialogCommandsTest)
#include "dialog_commands_test.moc"
