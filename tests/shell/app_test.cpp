/*
 * Drives the main frame and some start-up pieces inside a Qt test program. Frame tests take a
 * temporary directory, a settings path and the window from a fixture, then run a command and
 * compare what the window shows. The tests of closing, quitting and signals depend on when events
 * are delivered, so they place timers or raise a signal and then let an event loop run.
 */
#include <QComboBox>
#include <QLabel>
#include <QtTest/QtTest>
#include <csignal>
#include <filesystem>

#include "frame_fixture.h"
#include "panes/command_ids.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "platform/qt/termination_signals.h"
#include "platform/services.h"
#include "shell/about_dlg.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// Answers the Open request at once with a fixed path, so no dialog blocks the test. The frame is
// given a pointer to it, so it must live as long as the frame may ask.
class FixedChooser : public IFileChooser {
 public:
  explicit FixedChooser(QString path) : m_path(std::move(path)) {}
  QString ChooseFileToOpen(QWidget*) override { return m_path; }
  QString ChooseFileToSave(QWidget*) override { return {}; }

 private:
  QString m_path;
};

}  // namespace

// Start-up pieces, the yield pump, Open and closing while a command runs.
class AppTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pumpKeepsAQuitRequest();
  void closingDuringALongCommandWaitsForIt();
  void openShowsTheFileAndAdoptsItsDirectory();
  void aboutShowsTheBuildStamp();
  void aboutBoxCutsNoText();
  void terminationSignalsBecomeACloseRequest();
};

void AppTest::pumpKeepsAQuitRequest() {
  QtYieldPump pump;
  QEventLoop loop;
  bool quitSeen = false, commandEnded = false, endedBeforeLoop = false;
  // The command runs inside this timer's callback, on top of loop.exec(). The quit is due after 5
  // ms, while the command pumps for 100 ms, so it arrives in the middle of the command.
  QTimer::singleShot(0, &loop, [&] {
    QTimer::singleShot(5, &loop, [&] {
      quitSeen = true;
      loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100) pump.PumpMessages();  // a long command
    commandEnded = true;
  });
  loop.exec();
  // Taken as soon as exec() returns: the quit must neither be lost, which would keep the loop
  // running, nor end it before the command has returned.
  endedBeforeLoop = commandEnded;
  QVERIFY(quitSeen);
  QVERIFY(endedBeforeLoop);
}

void AppTest::closingDuringALongCommandWaitsForIt() {
  test::FrameFixture fx;
  // 4 MiB, cut into lines of 100 bytes by line feeds at 99, 199 and so on, to make the load long
  // enough to pump events on its way.
  std::string big(4 << 20, 'x');
  for (std::size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
  std::string path = fx.dir.Write("big.txt", big);
  CMainFrame& frame = fx.MakeShown();
  test::PumpingServices pumping(frame);
  // The timer can fire only when events are processed, which first happens inside DisplayFile, so
  // the close request meets a running load.
  QTimer::singleShot(0, &frame, [&] { frame.close(); });
  frame.DisplayFile(path, 0, true);
  QVERIFY(frame.View()->Document());  // the load ran to its end
  QVERIFY(frame.isVisible());
  QVERIFY(!std::filesystem::exists(fx.IniPath()));
  // Waiting runs the event loop, where the postponed close takes place. The settings file exists
  // only afterwards, which shows that the earlier request did not close the window halfway.
  QTRY_VERIFY(!frame.isVisible());
  QVERIFY(std::filesystem::exists(fx.IniPath()));
}

void AppTest::openShowsTheFileAndAdoptsItsDirectory() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("Sub Dir"));
  std::string path = fx.dir.Write("Sub Dir/Notes.TXT", "one\ntwo\nthree\n");
  CMainFrame& frame = fx.MakeShown();
  FixedChooser chooser(QString::fromStdString(path));
  frame.SetFileChooser(&chooser);
  // Open moves the working directory of the process, so it is kept here and set back at the end.
  QString before = QDir::currentPath();
  QVERIFY(frame.ExecuteCommand(ID_FILE_OPEN));
  QString dir = QString::fromStdString(fx.dir.File("Sub Dir/"));
  QCOMPARE(QString::fromStdString(frame.CurrentPath()), dir);
  QCOMPARE(frame.PathWnd()->Text(), dir);
  // In quotes, so that a search takes the blank as part of the name.
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(),
           QLatin1Char('"') + dir + QLatin1Char('"'));
  QCOMPARE(frame.View()->GetLineCount(), 3);
  QCOMPARE(frame.IndicatorText(), QString::fromStdString(path) + QStringLiteral("[1/3]"));
  QVERIFY(frame.windowTitle().contains(QStringLiteral("Notes.TXT")));
  QVERIFY(frame.History().empty());  // nothing was open before
  QDir::setCurrent(before);
}

void AppTest::aboutShowsTheBuildStamp() {
  CAboutDlg dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("About "));
  // The day takes two places with a blank in front of a single digit, so the fifth appears as a
  // blank and a 5.
  QRegularExpression stamp(
      QStringLiteral("^Compiled:(Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} "
                     "[ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9] 20[0-9]{2}$"));
  QVERIFY2(stamp.match(dialog.StampText()).hasMatch(), qPrintable(dialog.StampText()));
}

void AppTest::aboutBoxCutsNoText() {
  CAboutDlg dialog;
  const struct {
    const char* face;
    int pixels;
  } fonts[] = {{nullptr, 0}, {"DejaVu Sans", 12}, {"DejaVu Sans", 24}, {"Liberation Serif", 15}};
  for (const auto& f : fonts) {
    // The first entry has no face and tests the dialog with the font it starts with.
    if (f.face) {
      QFont font(QString::fromLatin1(f.face));
      font.setPixelSize(f.pixels);
      dialog.setFont(font);
    }
    const QString where = dialog.font().toString();
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int texts = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (label->text().isEmpty()) continue;  // the icon
      ++texts;
      const QString what = where + QStringLiteral(": ") + label->text();
      // Each line is measured alone, since a label's text may hold several and the widest must
      // fit.
      for (const QString& line : label->text().split(QLatin1Char('\n'))) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                 qPrintable(what));
      }
      QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(what));
      QVERIFY2(dialog.rect().contains(label->geometry()), qPrintable(what));
      for (const QWidget* other : controls) {
        if (other != label)
          QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(what));
      }
    }
    // Makes sure the loop really met the three texts; with no labels found the checks above would
    // pass without testing anything.
    QCOMPARE(texts, 3);
  }
}

void AppTest::terminationSignalsBecomeACloseRequest() {
  // Must exist before the signal is raised, as SIGTERM by default ends the process.
  TerminationSignals signals;
  QSignalSpy requested(&signals, &TerminationSignals::Requested);
  std::raise(SIGTERM);
  QTRY_COMPARE(requested.count(), 1);
}

QTEST_MAIN(AppTest)
#include "app_test.moc"
