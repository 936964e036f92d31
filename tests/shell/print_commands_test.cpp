// Print Search List from the real frame, and the print commands' enabling.
#include <QtTest/QtTest>

#include "commands/command_ids.h"
#include "dialogs/print_preview_dlg.h"
#include "frame_fixture.h"
#include "panes/list_wnd.h"
#include "panes/sts_mtr.h"
#include "support/modal_driver.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

// The preview is modal, so its state is read by a callback set up before the command runs and is
// compared after the command returns.
class PrintCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void printSearchListPreviewsThePathsWithoutHeader() {
    test::FrameFixture fx;
    const std::string shown = fx.dir.Write("shown.txt", "text\n");
    CMainFrame& frame = fx.MakeShown();
    // With no path in the result list there is nothing to print.
    QVERIFY(!frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
    QVERIFY(frame.DisplayFile(shown, 0, true));
    const std::size_t history = frame.History().size();
    const std::vector<std::string> paths = {fx.dir.File("c.txt"), fx.dir.File("a.txt"),
                                            fx.dir.File("b.txt")};
    // The paths name files that were never written; only their texts are printed.
    for (const std::string& path : paths) frame.ResultList()->GetListBox()->AddString(path);
    QVERIFY(frame.QueryCommand(ID_PRINT_SEARCH_LIST).enabled);
    QVERIFY(frame.HeaderOn());

    CFileView* view = frame.View();
    std::vector<std::string> previewed;
    // Starts at the failing value, as the page count does, so a preview that never opened cannot
    // pass.
    bool headed = true;
    std::int64_t pages = 0;
    QString status;
    test::WhenModal<CPrintPreviewDlg>(this, [&](CPrintPreviewDlg& dialog) {
      // Asks for ten lines where three are expected, so that surplus lines would show in the size.
      view->Document()->GetLines(0, 10, previewed);
      headed = view->PageOptions().headerName.has_value();
      pages = dialog.PageCount();
      status = frame.StatusMeter()->PaneText(0);
      // The preview's own print path is busy-held: the frame refuses commands.
      QVERIFY(frame.IsBusy());
    });
    QVERIFY(frame.ExecuteCommand(ID_PRINT_SEARCH_LIST));

    std::string block;
    // Built from the list's own rows, so the clipboard must follow their order whether or not the
    // list sorts. Each path ends in CR LF, and one NUL closes the block.
    for (int i = 0; i < 3; ++i) block += frame.ResultList()->GetListBox()->GetText(i) + "\r\n";
    QCOMPARE(fx.clipboard.GetText().value_or(""), block + '\0');
    QCOMPARE(previewed.size(), std::size_t{3});
    for (std::size_t i = 0; i < 3; ++i) {
      // Trailing blanks are cut before comparing. For a line of blanks alone npos + 1 wraps to 0,
      // which gives an empty text.
      QCOMPARE(previewed[i].substr(0, previewed[i].find_last_not_of(' ') + 1),
               frame.ResultList()->GetListBox()->GetText(static_cast<int>(i)));
    }
    QVERIFY(!headed);
    QCOMPARE(pages, 1);
    QCOMPARE(view->GetName(), std::string("SrchList"));
    QCOMPARE(frame.CurrentFile(), std::string("SrchList"));
    // The list takes over the viewer under its own name but adds no history entry.
    QCOMPARE(frame.History().size(), history);
    QVERIFY(!frame.IsBusy());
    // The clipboard's old text is gone, and the status bar says so.
    QCOMPARE(status, QStringLiteral("Copied 3 paths to the clipboard"));
    // The list holds no edit of the user's: opening the next file asks nothing.
    QVERIFY(!view->Document()->IsModified());
    QVERIFY(!frame.windowTitle().endsWith(QLatin1Char('*')));
    QVERIFY(frame.DisplayFile(shown, 0, true));
    QVERIFY(fx.prompts.asked.empty());
  }

  // Both states are asked of one frame, so the enabling has to follow the document and cannot be
  // settled when the frame is made.
  void printAndPreviewNeedADocument() {
    test::FrameFixture fx;
    const std::string shown = fx.dir.Write("shown.txt", "text\n");
    CMainFrame& frame = fx.MakeShown();
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) QVERIFY(!frame.QueryCommand(id).enabled);
    QVERIFY(frame.DisplayFile(shown, 0, true));
    for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) QVERIFY(frame.QueryCommand(id).enabled);
  }
};

QTEST_MAIN(PrintCommandsTest)
#include "print_commands_test.moc"
