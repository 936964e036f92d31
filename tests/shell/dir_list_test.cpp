#include <fcntl.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest/QtTest>
#include <cstdio>
#include <filesystem>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "shell/dir_list_reader.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// The longest time the event loop went without running a 5 ms timer.
class GapMeter {
 public:
  GapMeter() {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
                     [this] { m_longest = std::max(m_longest, m_since.restart()); });
    m_since.start();
    m_timer.start();
  }
  qint64 Longest() const { return m_longest; }

 private:
  QTimer m_timer;
  QElapsedTimer m_since;
  qint64 m_longest = 0;
};

// count empty files n000000.txt, n000001.txt, ... in dir, in list order.
std::vector<std::string> MakeFiles(const std::string& dir, int count) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "n%06d.txt", i);
    const int fd = ::open((dir + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    names.emplace_back(name);
  }
  return names;
}

}  // namespace

// The directory list of a huge directory while the extension field is typed in.
class DirListTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void typingInExtOverAHugeDirectoryNeverStallsTheWindow();
  void onlyTheNewestRequestIsDelivered();
};

void DirListTest::typingInExtOverAHugeDirectoryNeverStallsTheWindow() {
  test::FrameFixture fx;
  const std::string dir = fx.dir.File("huge");
  // Listed on the GUI thread, each keystroke took about 250 ms here.
  const std::vector<std::string> txt = MakeFiles(dir, 100000);
  fx.dir.Write("huge/k.c", "");
  test::ScopedCwd cwd(dir);
  CMainFrame& frame = fx.MakeShown();
  test::WaitForDirList(frame);
  QLineEdit* edit = frame.OptionBar()->Combo(IDC_EXTENSIONS)->lineEdit();
  edit->setFocus();
  edit->selectAll();

  GapMeter meter;
  // Each key as the user types it, the loop running in between.
  const Qt::Key keys[] = {Qt::Key_Period,    Qt::Key_T,         Qt::Key_X,         Qt::Key_T,
                          Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_C,
                          Qt::Key_Backspace, Qt::Key_T,         Qt::Key_X,         Qt::Key_T};
  for (Qt::Key key : keys) {
    QTest::keyClick(edit, key);
    QTest::qWait(20);
  }
  test::WaitForDirList(frame);
  QCOMPARE(edit->text(), QStringLiteral(".txt"));
  QVERIFY(test::ListTexts(frame.DirList()) == txt);
  qInfo("longest stall: %lld ms", meter.Longest());
  QVERIFY2(meter.Longest() <= 50, qPrintable(QString::number(meter.Longest())));
}

void DirListTest::onlyTheNewestRequestIsDelivered() {
  test::TempDir dir;
  dir.Write("a.c", "");
  dir.Write("b.h", "");
  std::vector<std::vector<std::string>> delivered;
  DirListReader reader([&](std::vector<std::string> names) { delivered.push_back(names); });
  const std::string root = dir.Path() + "/";
  for (int round = 0; round < 50; ++round) {
    delivered.clear();
    // Dropped by a newer request, or by Cancel, whether or not its listing has begun.
    reader.Request(root, ".c");
    if (round % 2) QTest::qSleep(1);
    reader.Cancel();
    QVERIFY(!reader.IsReading());
    reader.Request(root, ".c");
    reader.Request(root, ".h;.c");
    QVERIFY(reader.IsReading());
    QTRY_VERIFY(!reader.IsReading());
    QTest::qWait(5);  // room for a stale result to arrive
    QCOMPARE(delivered, (std::vector<std::vector<std::string>>{{"a.c", "b.h"}}));
  }
}

QTEST_MAIN(DirListTest)
#include "dir_list_test.moc"
