/*
 * Runs the main window and its start-up helpers under Qt's test loop: the message pump, opening
 * and closing files, the About box, termination signals and message boxes. FrameFixture supplies a
 * frame and a temporary directory, and the tests swap in their own services where a user would
 * have to act. FixedChooser answers the file dialog, while RealPrompts makes the frame show real
 * message boxes. Those boxes block the call that opens them, so a handler is registered beforehand
 * to look at them or send a signal. The settings file appearing on disk serves as the sign that
 * the frame closed in the ordinary way.
 */
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QtTest/QtTest>
#include <csignal>
#include <filesystem>

#include <unistd.h>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/option_bar.h"
#include "panes/stat_wnd.h"
#include "platform/qt/qt_prompts.h"
#include "platform/qt/termination_signals.h"
#include "platform/services.h"
#include "shell/about_dlg.h"
#include "support/modal_driver.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// A terabyte of binary records, held as a hole: no machine has the memory
// to load it, so opening it ends in the message box.
std::string UnloadableFile(const test::FrameFixture& fx) {
  std::string path = fx.dir.Write("huge.bin", std::string(1, '\0'));
  // Grows the one-byte file to 2^40 bytes without writing them. The shift needs the 64-bit type,
  // as it would overflow an int.
  if (::truncate(path.c_str(), std::int64_t{1} << 40) != 0) qWarning("no sparse file");
  return path;
}

// The frame's prompts as the program asks them, in real message boxes.
class RealPrompts {
 public:
  // Copies the frame's services and replaces just the prompts, so the others keep working as the
  // fixture set them up.
  explicit RealPrompts(CMainFrame& frame) : m_frame(frame), m_old(frame.GetServices()) {
    m_prompts.SetWindow(&frame);
    Services services = m_old;
    services.prompts = &m_prompts;
    m_frame.SetServices(services);
  }
  // Runs before m_prompts is destroyed, so the frame is not left pointing at it. The frame itself
  // must outlive this object, which is why tests declare it first.
  ~RealPrompts() { m_frame.SetServices(m_old); }
  QtPrompts& Get() { return m_prompts; }

 private:
  CMainFrame& m_frame;
  Services m_old;
  QtPrompts m_prompts;
};

class FixedChooser : public IFileChooser {
 public:
  explicit FixedChooser(QString path) : m_path(std::move(path)) {}
  QString ChooseFileToOpen(QWidget*) override { return m_path; }
  // An empty path, as if the user had cancelled.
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
  void aTerminationSignalEndsTheProgramUnderAFailedLoadsMessage();
  void messageBoxesAreCentredOverTheMainWindow();
};

void AppTest::pumpKeepsAQuitRequest() {
  QtYieldPump pump;
  QEventLoop loop;
  bool quitSeen = false, commandEnded = false, endedBeforeLoop = false;
  // The outer timer starts the "command" inside the running loop. The inner one fires after about
  // 5 ms, while the pump is busy for 100 ms, so quit() arrives in the middle of the command.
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
  // Read as soon as exec returns: the quit must be neither lost in the pump nor allowed to end the
  // loop before the command is through.
  endedBeforeLoop = commandEnded;
  QVERIFY(quitSeen);
  QVERIFY(endedBeforeLoop);
}

void AppTest::closingDuringALongCommandWaitsForIt() {
  test::FrameFixture fx;
  std::string big(4 << 20, 'x');
  // A line break at offsets 99, 199 and so on makes lines of 99 characters in a file of 4 MiB,
  // enough for events to be handled while it loads.
  for (std::size_t i = 99; i < big.size(); i += 100) big[i] = '\n';
  std::string path = fx.dir.Write("big.txt", big);
  CMainFrame& frame = fx.MakeShown();
  test::PumpingServices pumping(frame);
  // Queued before the load starts, so the close request comes up when events are next handled,
  // inside DisplayFile.
  QTimer::singleShot(0, &frame, [&] { frame.close(); });
  frame.DisplayFile(path, 0, true);
  QVERIFY(frame.View()->Document());  // the load ran to its end
  QVERIFY(frame.isVisible());
  // No settings file yet, so the close was put off and not carried out halfway. The check after
  // the wait expects the file once the event loop has let the close through.
  QVERIFY(!std::filesystem::exists(fx.IniPath()));
  QTRY_VERIFY(!frame.isVisible());
  QVERIFY(std::filesystem::exists(fx.IniPath()));
}

void AppTest::openShowsTheFileAndAdoptsItsDirectory() {
  test::FrameFixture fx;
  std::filesystem::create_directories(fx.dir.File("Sub Dir"));
  std::string path = fx.dir.Write("Sub Dir/Notes.TXT", "one\ntwo\nthree\n");
  CMainFrame& frame = fx.MakeShown();
  // Must stay alive while the command runs, since the frame gets only its address.
  FixedChooser chooser(QString::fromStdString(path));
  frame.SetFileChooser(&chooser);
  QString before = QDir::currentPath();
  QVERIFY(frame.ExecuteCommand(ID_FILE_OPEN));
  QString dir = QString::fromStdString(fx.dir.File("Sub Dir/"));
  QCOMPARE(QString::fromStdString(frame.CurrentPath()), dir);
  QCOMPARE(frame.PathWnd()->Text(), dir);
  // In quotes, so that a search takes the blank as part of the name.
  QCOMPARE(frame.OptionBar()->Combo(IDC_PATHS)->currentText(),
           QLatin1Char('"') + dir + QLatin1Char('"'));
  // The final line break ends the third line and does not start a fourth.
  QCOMPARE(frame.View()->GetLineCount(), 3);
  QCOMPARE(frame.IndicatorText(), QString::fromStdString(path) + QStringLiteral("[1/3]"));
  QVERIFY(frame.windowTitle().contains(QStringLiteral("Notes.TXT")));
  QVERIFY(frame.History().empty());  // nothing was open before
  // The working directory is shared by the whole process, so later tests get the old one back.
  QDir::setCurrent(before);
}

void AppTest::aboutShowsTheBuildStamp() {
  // The day is padded with a blank to two places ("Jan  2"). 2024 is a leap year and 2023 is not,
  // so February 29 is a date in one and invalid in the other; an invalid or empty time leaves the
  // bare label.
  const struct {
    const char* time;
    const char* stamp;
  } cases[] = {
      {"2027-01-02 14:29:07", "Compiled:Sat Jan  2 14:29:07 2027"},
      {"2026-12-22 01:09:40", "Compiled:Tue Dec 22 01:09:40 2026"},
      {"2024-02-29 00:00:00", "Compiled:Thu Feb 29 00:00:00 2024"},
      {"2023-02-29 00:00:00", "Compiled:"},
      {"", "Compiled:"},
  };
  for (const auto& c : cases) QCOMPARE(BuildStamp(c.time), QString::fromLatin1(c.stamp));
  // The box shows the time the build system gave the program.
  SetBuildTime("2023-11-14 22:13:20");
  // Built after SetBuildTime, so that the stamp it shows is the one just set.
  CAboutDlg dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("About "));
  QCOMPARE(dialog.StampText(), QStringLiteral("Compiled:Tue Nov 14 22:13:20 2023"));
}

void AppTest::aboutBoxCutsNoText() {
  CAboutDlg dialog;
  const struct {
    const char* face;
    // The null face leaves the dialog in its default font; the others are set in pixels, so the
    // text size does not depend on the screen's resolution.
    int pixels;
  } fonts[] = {{nullptr, 0}, {"DejaVu Sans", 12}, {"DejaVu Sans", 24}, {"Liberation Serif", 15}};
  for (const auto& f : fonts) {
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
      // Each line is measured by itself, because a label with line breaks is as wide as its
      // longest line.
      for (const QString& line : label->text().split(QLatin1Char('\n'))) {
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(),
                 qPrintable(what));
      }
      QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(what));
      QVERIFY2(dialog.rect().contains(label->geometry()), qPrintable(what));
      // Text that fits its own label can still be covered by a neighbour, so no other control of
      // the dialog may touch it.
      for (const QWidget* other : controls) {
        if (other != label)
          QVERIFY2(!other->geometry().intersects(label->geometry()), qPrintable(what));
      }
    }
    // Without this count the loop would pass on a dialog with no text labels at all.
    QCOMPARE(texts, 3);
  }
}

void AppTest::terminationSignalsBecomeACloseRequest() {
  // Has to exist before the signal is raised, since by default SIGTERM would end the test program.
  TerminationSignals signals;
  QSignalSpy requested(&signals, &TerminationSignals::Requested);
  std::raise(SIGTERM);
  // Waits with the event loop running, so the request may arrive some time after raise returns.
  QTRY_COMPARE(requested.count(), 1);
}

// The message box held the close request until it was answered.
void AppTest::aTerminationSignalEndsTheProgramUnderAFailedLoadsMessage() {
  test::FrameFixture fx;
  const std::string path = UnloadableFile(fx);
  CMainFrame& frame = fx.MakeShown();
  RealPrompts prompts(frame);
  TerminationSignals signals;
  CloseOnTermination(signals, frame, prompts.Get());
  QString said;
  bool answered = false;
  // Registered before DisplayFile, which does not return until the box is gone.
  test::WhenModal<QMessageBox>(&frame, [&](QMessageBox& box) {
    said = box.text();
    std::raise(SIGTERM);
    // On a timeout the macro returns from this lambda alone and answered stays false, so the check
    // after the load fails the test.
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 2000);
    answered = true;
  });
  frame.DisplayFile(path, 0, true);
  QCOMPARE(said, QStringLiteral("Insufficient Global Memory Available"));
  QVERIFY(answered);
  QTRY_VERIFY(!frame.isVisible());
  QVERIFY(std::filesystem::exists(fx.IniPath()));  // closed the ordinary way
}

// They came up centred on the screen, or placed before they had their size.
void AppTest::messageBoxesAreCentredOverTheMainWindow() {
  test::FrameFixture fx;
  const std::string path = UnloadableFile(fx);
  CMainFrame& frame = fx.MakeShown();
  frame.setGeometry(30, 40, 560, 420);
  RealPrompts prompts(frame);
  // Its centre is (600, 455) and the frame's about (310, 250), so a box placed over the active
  // window instead of the main one would be far off.
  QWidget other;  // another window of the program, the active one
  other.setGeometry(500, 380, 200, 150);
  for (QWidget* active : {static_cast<QWidget*>(&frame), &other}) {
    active->show();
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));
    QPoint centre;
    QWidget* parent = nullptr;
    test::WhenModal<QMessageBox>(&frame, [&](QMessageBox& box) {
      centre = box.frameGeometry().center();
      parent = box.parentWidget();
    });
    frame.DisplayFile(path, 0, false);
    const QPoint wanted = frame.frameGeometry().center();
    // Two pixels are allowed for halves lost when the sizes are odd.
    QVERIFY2((centre - wanted).manhattanLength() <= 2,
             qPrintable(QStringLiteral("at %1,%2, not %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(wanted.x())
                            .arg(wanted.y())));
    // Position and parent are separate: the box is centred on the frame in both rounds, yet
    // belongs to whichever window was active.
    QCOMPARE(parent, active);  // above the window that was in front
  }
}

QTEST_MAIN(AppTest)
#include "app_test.moc"
