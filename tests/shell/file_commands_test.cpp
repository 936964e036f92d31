/*
 * Drives a main frame through its save, close, delete and discard commands, and checks the files
 * on disk, the prompts raised and the state the frame is left in. A test builds a Shown, writes
 * files into its work directory, loads one with Show, and scripts the prompt answers and the
 * chooser's names before it runs the command that will need them. Tests that need a refusal from
 * the system run the command in a narrow block, so the checks after it are free of the limits set
 * there.
 */
#include <sys/stat.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QtTest/QtTest>
#include <filesystem>
#include <functional>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "pane_helpers.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/written_files.h"
#include "view/file_view.h"

using namespace pellora;
using namespace pellora::cmd;

namespace {

// Edit deletes the first line, so the tests that save an edited document expect "two", "three" and
// "four", with the blanks the viewer adds.
const char kFourLines[] = "one\ntwo\nthree\nfour\n";

// Answers the file dialogs with fixed names and counts the times asked; a
// save keeps where its dialog started, and with takeOffer set the user takes
// the name offered there.
class Chooser final : public IFileChooser {
 public:
  QString ChooseFileToOpen(QWidget*) override {
    ++opens;
    return open;
  }
  QString ChooseFileToSave(QWidget*) override {
    ++saves;
    return save;
  }
  // Both branches add one to saves, here or in ChooseFileToSave, so the count holds whichever
  // entry the frame uses. Only this one notes where the dialog started.
  QString ChooseFileToSaveFrom(QWidget* parent, const QString& from) override {
    starts << from;
    return takeOffer ? (++saves, from) : ChooseFileToSave(parent);
  }
  // An empty name stands for a dialog the user cancelled.
  QString open, save;
  QStringList starts;
  bool takeOffer = false;
  int opens = 0, saves = 0;
};

// The desktop's trash, and the home it lives in, in a directory of the
// test's own: the toolkit puts a file there when its file system is home's.
class PrivateTrash {
 public:
  // HOME is the directory itself and XDG_DATA_HOME is data below it, so the home trash becomes
  // data/Trash, with the trashed files under its files directory.
  PrivateTrash() : m_home("HOME", m_dir.Path()), m_data("XDG_DATA_HOME", m_dir.File("data")) {}
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code passed, a directory that does not exist gives an empty range instead of
    // an exception, so a trash nothing was put in reads as an empty list. The order of the names
    // is the file system's; the tests expect one name at most.
    for (const auto& e : std::filesystem::directory_iterator(m_dir.File("data/Trash/files"), ec))
      names.push_back(e.path().filename().native());
    return names;
  }
  std::string File(const std::string& name) const { return m_dir.File("data/Trash/files/" + name); }

 private:
  // Declared before the variables, so the directory exists when their paths are taken from it and
  // outlives them on the way out.
  test::TempDir m_dir;
  test::ScopedEnv m_home, m_data;
};

// lstat looks at the entry itself, so a dangling symbolic link counts as existing. A path that
// cannot be looked up for another reason counts as missing.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A frame working in its own directory, with a chooser, a trash and a file shown.
struct Shown {
  // The order of the members matters. The directory is named, made and entered, and the trash
  // variables are set, before MakeShown creates the frame, so the frame comes up in that directory
  // with that environment.
  test::FrameFixture fx;
  std::string dir = fx.dir.File("work");
  // A member so that the directory is made between dir and cwd, which has to find it there.
  bool made = std::filesystem::create_directory(dir);
  test::ScopedCwd cwd{dir};
  PrivateTrash trash;
  Chooser chooser;
  CMainFrame& frame = fx.MakeShown();
  // The name may lead through a subdirectory, as in "sub/a.txt"; the test creates that directory
  // first.
  std::string Write(const std::string& name, std::string_view content = kFourLines) const {
    return fx.dir.Write("work/" + name, content);
  }
  // Besides loading the file, this hands the frame the chooser and narrows the directory list to
  // .txt, so call it before running a command that opens a dialog or comparing DirList. A second
  // call finds the extension already set and does not read the list again.
  void Show(const std::string& path) {
    frame.SetFileChooser(&chooser);
    QComboBox* ext = frame.OptionBar()->Combo(IDC_EXTENSIONS);
    if (ext->currentText() != QStringLiteral(".txt")) {
      ext->setEditText(QStringLiteral(".txt"));
      frame.RefreshDirList();
    }
    QVERIFY(frame.DisplayFile(path, 0, true));
  }
  // The document edited as the edit commands do it.
  void Edit() {
    // The range takes in both ends, so 0 to 0 is one line. The change goes to the document
    // directly and not through a frame command, so the frame's refresh is called by hand;
    // captionStarsUnsavedEdits reads the title straight after it.
    QVERIFY(frame.View()->Document()->DeleteLines(0, 0));
    frame.UpdateCommandUi();
  }
  // The directory list as the frame's last reading of it left it.
  std::vector<std::string> DirList() {
    // The list is waited for first, so that the texts are not taken from a reading still under
    // way.
    test::WaitForDirList(frame);
    return test::ListTexts(frame.DirList());
  }
};

}  // namespace

// Save As, Close File, Delete and the question before edits are lost.
class FileCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs the private slots as tests in this order. Where a slot of the same name ending in
  // _data exists, it is called first for the rows, and the test body runs once for each row.
  void saveAsWritesTheSelectionOrTheWholeDocument_data();
  void saveAsWritesTheSelectionOrTheWholeDocument();
  void saveAsCancelledChangesNothing();
  void saveAsOverAReadOnlyFileAsks_data();
  void saveAsOverAReadOnlyFileAsks();
  void failedSaveTellsWhyAndKeepsTheOldFile_data();
  void failedSaveTellsWhyAndKeepsTheOldFile();
  void closeFileEmptiesTheViewerWithoutABeep();
  void deleteAsksThenMovesTheFileToTheTrash_data();
  void deleteAsksThenMovesTheFileToTheTrash();
  void deleteReachesANameThatIsNoUtf8();
  void deleteThatFailsIsTold();
  void editedDocumentIsNotDiscardedUnasked_data();
  void editedDocumentIsNotDiscardedUnasked();
  void deleteLeavesAFileNamedAfterPastedText();
  void captionStarsUnsavedEdits();
  void saveFromTheChangedQuestionOffersTheDocumentsOwnFile();
  void deleteOfAnEditedFileAsksOnce_data();
  void deleteOfAnEditedFileAsksOnce();
  void deleteWithoutATrashSaysTheFileIsRemoved();
};

void FileCommandsTest::saveAsWritesTheSelectionOrTheWholeDocument_data() {
  // The file's bytes before, whether lines are selected first, and the exact bytes the saved file
  // must hold.
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("select");
  QTest::addColumn<QByteArray>("saved");
  // Lines keep the blank their line feed became; the file's line ends come back.
  QTest::newRow("selection") << QByteArray(kFourLines) << true
                             << QByteArray("one \ntwo \nthree \n");
  QTest::newRow("whole, LF") << QByteArray(kFourLines) << false
                             << QByteArray("one \ntwo \nthree \nfour \n");
  // The blank goes before the pair, not inside it: "a\r\n" comes back as "a \r\n".
  QTest::newRow("whole, CR LF") << QByteArray("a\r\nb\r\n") << false << QByteArray("a \r\nb \r\n");
}

void FileCommandsTest::saveAsWritesTheSelectionOrTheWholeDocument() {
  QFETCH(QByteArray, content);
  QFETCH(bool, select);
  QFETCH(QByteArray, saved);
  Shown s;
  const std::string source = s.Write("source.txt", content.toStdString());
  s.Show(source);
  CFileView* view = s.frame.View();
  // Space by itself selects one line, as captionStarsUnsavedEdits shows; with Shift+Down after it,
  // the first three of the four lines are saved.
  if (select) {
    QTest::keyClick(view, Qt::Key_Space);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  }
  // The selection, its two ends, the scroll position and the line count are compared as one value,
  // to show that saving moves nothing in the viewer.
  const auto state = [view] {
    return std::tuple(view->IsSelActive(), view->GetAnchor(), view->GetSelEnd(), view->GetTopLine(),
                      view->GetLineCount());
  };
  const auto before = state();
  s.chooser.save = QString::fromStdString(s.dir + "/saved.txt");
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  QCOMPARE(QByteArray::fromStdString(test::TempDir::Read(s.dir + "/saved.txt")), saved);
  QVERIFY(state() == before);
  // Saving under another name does not switch the frame to the new file.
  QCOMPARE(s.frame.CurrentFile(), source);
  QVERIFY(s.fx.prompts.asked.empty());
  // The current directory is listed again: the new file is there.
  QCOMPARE(s.DirList(), (std::vector<std::string>{"saved.txt", "source.txt"}));
}

void FileCommandsTest::saveAsCancelledChangesNothing() {
  Shown s;
  s.Show(s.Write("a.txt"));
  // The empty name is the cancelled dialog. The command still returns true, since it was handled
  // although nothing was saved.
  s.chooser.save.clear();
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  QCOMPARE(s.chooser.saves, 1);
  QCOMPARE(s.DirList(), (std::vector<std::string>{"a.txt"}));
  QVERIFY(s.fx.prompts.asked.empty());

  // Without a document there is nothing to save, and no name is asked for.
  s.frame.DisplayFile(s.dir + "/missing.txt", 0, true);
  s.chooser.save = QString::fromStdString(s.dir + "/b.txt");
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  // Still 1 from the first half: the second command did not reach the dialog, though a name was
  // waiting there.
  QCOMPARE(s.chooser.saves, 1);
  QVERIFY(!Exists(s.dir + "/b.txt"));
}

void FileCommandsTest::saveAsOverAReadOnlyFileAsks_data() {
  QTest::addColumn<bool>("yes");
  QTest::newRow("Yes") << true;
  QTest::newRow("No") << false;
}

void FileCommandsTest::saveAsOverAReadOnlyFileAsks() {
  QFETCH(bool, yes);
  Shown s;
  s.Show(s.Write("a.txt", "new\n"));
  const std::string target = s.Write("ro.txt", "old\n");
  // 0444 leaves no one the write bit, which is what brings up the question.
  QCOMPARE(::chmod(target.c_str(), 0444), 0);
  s.chooser.save = QString::fromStdString(target);
  s.fx.prompts.answers = {yes ? PromptAnswer::kYes : PromptAnswer::kNo};
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  QCOMPARE(s.fx.prompts.Texts(), std::vector<std::string>{target + " is read-only. Overwrite it?"});
  QCOMPARE(s.fx.prompts.asked[0].buttons, PromptButtons::kYesNo);
  QCOMPARE(s.fx.prompts.asked[0].icon, PromptIcon::kExclamation);
  // On Yes the text "new\n" arrives as "new \n", with the blank of its line end; on No the old
  // bytes stay.
  QCOMPARE(test::TempDir::Read(target), std::string(yes ? "new \n" : "old\n"));
  // The mode is checked in both rows: overwriting replaces the content and leaves the file
  // read-only.
  QCOMPARE(test::StatOf(target).st_mode & 0777, 0444u);
}

void FileCommandsTest::failedSaveTellsWhyAndKeepsTheOldFile_data() {
  // The first column picks the obstacle the test sets up, the second is the system's own text for
  // the error. The full disk is played by a limit on file size, hence "File too large" and not a
  // message about space.
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("reason");
  QTest::newRow("a directory") << "directory"
                               << "Is a directory";
  QTest::newRow("a directory that cannot be written") << "locked"
                                                      << "Permission denied";
  QTest::newRow("a full disk") << "full"
                               << "File too large";
}

void FileCommandsTest::failedSaveTellsWhyAndKeepsTheOldFile() {
  QFETCH(QString, how);
  QFETCH(QString, reason);
  Shown s;
  std::string big;
  // 20000 lines of 23 bytes make 460000, far above the limit of 64 << 10, or 65536, so the save in
  // the "full" row breaks off partway.
  for (int i = 0; i < 20000; ++i) big += "a line of the document\n";
  s.Show(s.Write("a.txt", big));
  const std::string locked = s.dir + "/locked";
  std::filesystem::create_directory(locked);
  // 0500 lets the owner list and enter the directory but not create a file in it.
  QCOMPARE(::chmod(locked.c_str(), 0500), 0);
  const std::string old = s.Write("old.txt", "precious\n");
  // One target for each row: the directory itself, a new name inside it, or an existing file the
  // save would replace.
  const std::string target = how == "directory" ? locked : how == "locked" ? locked + "/new" : old;
  s.chooser.save = QString::fromStdString(target);
  {
    // Mode bits do not hold back root, so the command runs under OrdinaryUser. The end of the
    // block drops both the user and the size limit before the files are read back.
    test::OrdinaryUser user;
    // Optional, so that the limit is set in one row alone and still lasts to the end of the block.
    std::optional<test::FileSizeLimit> full;
    if (how == "full") full.emplace(64 << 10);
    QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  }
  QCOMPARE(s.fx.prompts.Texts(),
           std::vector<std::string>{"Cannot save " + target + ": " + reason.toStdString()});
  // In the "full" row this is the target, and a save that stopped halfway must leave its old
  // content whole.
  QCOMPARE(test::TempDir::Read(old), std::string("precious\n"));
  // No partly written .txt file may be left beside the old one, and the next check asks the same
  // of the locked directory.
  QCOMPARE(s.DirList(), (std::vector<std::string>{"a.txt", "old.txt"}));
  QVERIFY(std::filesystem::is_empty(locked));
}

void FileCommandsTest::closeFileEmptiesTheViewerWithoutABeep() {
  Shown s;
  const std::string a = s.Write("a.txt"), b = s.Write("b.txt");
  // An entry in the result list, to show below that closing a file does not clear the search
  // results.
  s.frame.ResultList()->GetListBox()->AddString(a);
  s.Show(a);
  // Moving from a to b puts a in the history. Closing b must not add to it, so one entry, a, is
  // expected afterwards.
  s.Show(b);
  QVERIFY(s.frame.ExecuteCommand(ID_CLOSE_FILE));
  QVERIFY(!s.frame.View()->Document());
  QVERIFY(s.frame.CurrentFile().empty());
  QVERIFY(s.frame.IndicatorText().isEmpty());
  QCOMPARE(s.frame.windowTitle(), QStringLiteral("Pellora"));
  // An emptied viewer is not taken for a failed load; the missing file at the end shows that the
  // counter does work.
  QCOMPARE(s.fx.beep.count, 0);
  QCOMPARE(s.frame.History().size(), std::size_t{1});
  QCOMPARE(s.frame.History().front().m_szFile, a);
  QCOMPARE(test::ListTexts(s.frame.ResultList()), std::vector<std::string>{a});
  QVERIFY(s.fx.prompts.asked.empty());
  // A file that cannot be loaded still beeps.
  s.frame.DisplayFile(s.dir + "/missing.txt", 0, false);
  QCOMPARE(s.fx.beep.count, 1);
}

void FileCommandsTest::deleteAsksThenMovesTheFileToTheTrash_data() {
  QTest::addColumn<bool>("yes");
  QTest::newRow("Yes") << true;
  QTest::newRow("No") << false;
}

void FileCommandsTest::deleteAsksThenMovesTheFileToTheTrash() {
  QFETCH(bool, yes);
  Shown s;
  const std::string a = s.Write("a.txt", "kept in the trash\n"), b = s.Write("b.txt");
  s.frame.ResultList()->GetListBox()->AddString(a);
  // Showing b before a gives the history an entry that must survive the deletion of a.
  s.Show(b);
  s.Show(a);
  QCOMPARE(s.DirList(), (std::vector<std::string>{"a.txt", "b.txt"}));
  s.fx.prompts.answers = {yes ? PromptAnswer::kYes : PromptAnswer::kNo};
  QVERIFY(s.frame.ExecuteCommand(ID_FILE_DELETE));

  QCOMPARE(s.fx.prompts.Texts(), std::vector<std::string>{"Move " + a + " to the Trash?"});
  QCOMPARE(s.fx.prompts.asked[0].caption, std::string("Delete File"));
  QCOMPARE(s.fx.prompts.asked[0].buttons, PromptButtons::kYesNo);
  QCOMPARE(s.fx.prompts.asked[0].icon, PromptIcon::kNone);
  QCOMPARE(Exists(a), !yes);
  QCOMPARE(s.frame.CurrentFile(), yes ? std::string() : a);
  QCOMPARE(s.frame.View()->Document() == nullptr, yes);
  using Names = std::vector<std::string>;
  // The parentheses around the second list keep its comma from splitting the arguments of the
  // QCOMPARE macro; braces alone would not.
  QCOMPARE(s.DirList(), yes ? Names{"b.txt"} : (Names{"a.txt", "b.txt"}));
  QCOMPARE(s.trash.Files(), yes ? Names{"a.txt"} : Names{});
  // The content is read back from the trash, to show that the file itself arrived there and not
  // just its name.
  if (yes) QCOMPARE(test::TempDir::Read(s.trash.File("a.txt")), std::string("kept in the trash\n"));
  // Search results are not tied to the file's existence: the entry stays in both rows, even when
  // the file has gone.
  QCOMPARE(test::ListTexts(s.frame.ResultList()), std::vector<std::string>{a});
  QCOMPARE(s.frame.History().back().m_szFile, b);
}

// The byte E9 followed by a dot is not valid UTF-8. Decoded into a QString it becomes U+FFFD,
// which is written back as EF BF BD, the very bytes in the lookalike's name. A path that went
// through a QString would therefore delete the wrong file.
void FileCommandsTest::deleteReachesANameThatIsNoUtf8() {
  Shown s;
  // The toolkit would name the second file for the first.
  const std::string latin1 = s.Write("caf\xE9.txt"), lookalike = s.Write("caf\xEF\xBF\xBD.txt");
  s.Show(latin1);
  s.fx.prompts.answers = {PromptAnswer::kYes};
  QVERIFY(s.frame.ExecuteCommand(ID_FILE_DELETE));
  QVERIFY(!Exists(latin1));
  QVERIFY(Exists(lookalike));
  // The name keeps its raw byte in the trash as well.
  QCOMPARE(s.trash.Files(), std::vector<std::string>{"caf\xE9.txt"});
  QCOMPARE(s.fx.prompts.asked.size(), std::size_t{1});
}

void FileCommandsTest::deleteThatFailsIsTold() {
  Shown s;
  std::filesystem::create_directory(s.dir + "/locked");
  const std::string a = s.Write("locked/a.txt");
  s.Show(a);
  // Removing a name needs write permission on its directory, not on the file. The bit is taken
  // away after the file has been written there.
  QCOMPARE(::chmod((s.dir + "/locked").c_str(), 0500), 0);
  s.fx.prompts.answers = {PromptAnswer::kYes};
  {
    test::OrdinaryUser user;
    QVERIFY(s.frame.ExecuteCommand(ID_FILE_DELETE));
  }
  // The question comes first and the failure after it. One scripted answer is enough, as the
  // second box only tells.
  QCOMPARE(s.fx.prompts.Texts(),
           (std::vector<std::string>{"Move " + a + " to the Trash?",
                                     "Cannot delete " + a + ": Permission denied"}));
  QVERIFY(Exists(a));
  // The file stays, and so does its document.
  QVERIFY(s.frame.View()->Document());
  QCOMPARE(s.frame.CurrentFile(), a);
  // A failed move must not leave a copy in the trash either.
  QVERIFY(s.trash.Files().empty());
}

void FileCommandsTest::editedDocumentIsNotDiscardedUnasked_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("answer");  // "unedited": nothing to ask
  // Six ways of leaving a document times four answers make 24 rows; the one below, where the save
  // dialog is cancelled, is the 25th.
  for (const char* way : {"list click", "history", "Close File", "Open", "window close", "paste"}) {
    for (const char* answer : {"Save", "Discard", "Cancel", "unedited"})
      QTest::addRow("%s, %s", way, answer)
          << QString::fromLatin1(way) << QString::fromLatin1(answer);
  }
  QTest::newRow("list click, Save cancelled in the dialog") << "list click"
                                                            << "Save, no name";
}

void FileCommandsTest::editedDocumentIsNotDiscardedUnasked() {
  QFETCH(QString, way);
  QFETCH(QString, answer);
  Shown s;
  const std::string a = s.Write("a.txt"), b = s.Write("b.txt");
  // Showing b first makes it the previous file, which the "history" way goes back to.
  s.Show(b);
  s.Show(a);
  // Kept to tell whether the same document is still shown. It is looked into only in the rows
  // where the document stays, since in the others it may be gone.
  const CFileBuf* edited = s.frame.View()->Document();
  if (answer != "unedited") s.Edit();
  s.chooser.open = QString::fromStdString(b);
  // "Save, no name" does not equal "Save" but starts with it, so the question is answered Save
  // while the dialog gets no name. "unedited" is scripted as Cancel: a question asked by mistake
  // would be recorded and would also hold the frame at a.
  s.chooser.save = answer == "Save" ? QString::fromStdString(s.dir + "/kept.txt") : QString();
  s.fx.prompts.answers = {answer == "Discard"         ? PromptAnswer::kDiscard
                          : answer.startsWith("Save") ? PromptAnswer::kSave
                                                      : PromptAnswer::kCancel};

  // Stays true for the ways that do not go through ExecuteCommand. The others must return true
  // even when the user cancels, because the command was still handled.
  bool ran = true;
  if (way == "list click") {
    s.frame.ResultList()->GetListBox()->AddString(b);
    test::ClickEntry(s.frame.ResultList(), 0);
  } else if (way == "history") {
    ran = s.frame.ExecuteCommand(ID_PREVIOUS_FILE);
  } else if (way == "Close File") {
    ran = s.frame.ExecuteCommand(ID_CLOSE_FILE);
  } else if (way == "Open") {
    ran = s.frame.ExecuteCommand(ID_FILE_OPEN);
  } else if (way == "paste") {
    // The frame pastes into an empty viewer only; the viewer asks all the same.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\n"));
    s.frame.View()->PasteIntoEmpty();
  } else {
    s.frame.close();
  }
  QVERIFY(ran);

  std::vector<std::string> asked;
  if (answer != "unedited")
    asked.push_back("The text in " + a + " has changed.\nDo you want to save the changes?");
  QCOMPARE(s.fx.prompts.Texts(), asked);
  if (answer != "unedited") {
    QCOMPARE(s.fx.prompts.asked.back().buttons, PromptButtons::kSaveDiscardCancel);
    QVERIFY(s.fx.prompts.asked.back().caption.empty());  // the program's title
  }
  // A save dialog left without a name counts as Cancel: the way out is given up and the edits
  // stay.
  const bool kept = answer == "Cancel" || answer == "Save, no name";
  if (answer == "Save") {
    QCOMPARE(test::TempDir::Read(s.dir + "/kept.txt"), std::string("two \nthree \nfour \n"));
  }
  QVERIFY(Exists(a));
  if (kept) {
    QCOMPARE(s.frame.View()->Document(), edited);
    QVERIFY(edited->IsModified());
    QCOMPARE(s.frame.CurrentFile(), a);
    QVERIFY(s.frame.isVisible());
    // The one entry is b, from the setup; a way out that was given up adds nothing.
    QCOMPARE(s.frame.History().size(), std::size_t{1});
    QVERIFY(Exists(a));
  } else if (way == "window close") {
    QVERIFY(!s.frame.isVisible());
  } else if (way == "paste") {
    QCOMPARE(s.frame.View()->GetName(), std::string("Clipbrd"));
    QCOMPARE(s.frame.View()->VisibleLines().front(), std::string("pasted"));
  } else {
    // Three of the ways lead on to b. Of the ways that reach this branch, that leaves Close File,
    // which must end with no document and no current file.
    const bool toB = way == "list click" || way == "history" || way == "Open";
    QCOMPARE(s.frame.CurrentFile(), toB ? b : std::string());
    const CFileBuf* doc = s.frame.View()->Document();
    QCOMPARE(doc != nullptr, toB);
    if (doc) QCOMPARE(doc->GetFileName(), b);
  }
}

// Pasted text is shown under the name "Clipbrd", which names no file of its.
void FileCommandsTest::deleteLeavesAFileNamedAfterPastedText() {
  Shown s;
  // It lies in the current directory, where the bare name "Clipbrd" would lead if it were taken as
  // a path.
  const std::string namesake = s.Write("Clipbrd", "not the pasted text\n");
  s.Show(s.Write("a.txt"));
  // The viewer has to be emptied first, since the frame pastes only into an empty one.
  QVERIFY(s.frame.ExecuteCommand(ID_CLOSE_FILE));
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted\n"));
  QVERIFY(s.frame.ExecuteCommand(ID_EDIT_PASTE));
  QCOMPARE(s.frame.CurrentFile(), std::string("Clipbrd"));
  // The result is not checked. What counts is that nothing is asked, the namesake stays and the
  // pasted text is still shown.
  s.frame.ExecuteCommand(ID_FILE_DELETE);
  QVERIFY(s.fx.prompts.asked.empty());
  QVERIFY(Exists(namesake));
  QCOMPARE(s.frame.View()->GetName(), std::string("Clipbrd"));
}

void FileCommandsTest::captionStarsUnsavedEdits() {
  Shown s;
  const std::string a = s.Write("a.txt");
  s.Show(a);
  const QString caption = QStringLiteral("Pellora - ") + QString::fromStdString(a);
  QCOMPARE(s.frame.windowTitle(), caption);
  s.Edit();
  QCOMPARE(s.frame.windowTitle(), caption + "*");
  // A selection saved keeps the other lines' edits unsaved.
  QTest::keyClick(s.frame.View(), Qt::Key_Space);
  s.chooser.save = QString::fromStdString(s.dir + "/part.txt");
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  // Edit has removed "one", so the line that Space selects is "two".
  QCOMPARE(test::TempDir::Read(s.dir + "/part.txt"), std::string("two \n"));
  QCOMPARE(s.frame.windowTitle(), caption + "*");
  // The whole document saved under another name leaves its own file without the edits.
  QTest::keyClick(s.frame.View(), Qt::Key_Escape);
  // With the selection dropped by Escape, the same command writes the whole document.
  s.chooser.save = QString::fromStdString(s.dir + "/copy.txt");
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  QCOMPARE(test::TempDir::Read(s.dir + "/copy.txt"), std::string("two \nthree \nfour \n"));
  QCOMPARE(s.frame.windowTitle(), caption + "*");
  // The star alone could be mere decoration; closing shows that the document still counts as
  // changed. Cancel then keeps it for the next step.
  s.fx.prompts.answers = {PromptAnswer::kCancel};
  QVERIFY(s.frame.ExecuteCommand(ID_CLOSE_FILE));
  QCOMPARE(s.fx.prompts.asked.size(), std::size_t{1});
  QVERIFY(s.frame.View()->Document());
  // Emptied so that the last check sees only what follows. It covers the save over a too:
  // replacing a writable file raises no prompt from the frame.
  s.fx.prompts.asked.clear();
  // Saved over the file it came from, the document stays and holds no unsaved edit.
  s.chooser.save = QString::fromStdString(a);
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  QCOMPARE(test::TempDir::Read(a), std::string("two \nthree \nfour \n"));
  QCOMPARE(s.frame.windowTitle(), caption);
  QCOMPARE(s.frame.CurrentFile(), a);
  QVERIFY(s.frame.View()->Document());
  QVERIFY(s.frame.ExecuteCommand(ID_CLOSE_FILE));
  QVERIFY(s.fx.prompts.asked.empty());
}

void FileCommandsTest::saveFromTheChangedQuestionOffersTheDocumentsOwnFile() {
  Shown s;
  // The document lies one level below the current directory, so the two possible starting places
  // of the dialog can be told apart.
  std::filesystem::create_directory(s.dir + "/sub");
  const std::string a = s.Write("sub/a.txt");
  s.Show(a);
  s.Edit();
  // The user takes the name the dialog offers.
  s.chooser.takeOffer = true;
  s.fx.prompts.answers = {PromptAnswer::kSave};
  QVERIFY(s.frame.ExecuteCommand(ID_CLOSE_FILE));
  // The dialog starts at the document's full path, name included, and not in the current
  // directory.
  QCOMPARE(s.chooser.starts, QStringList{QString::fromStdString(a)});
  QCOMPARE(test::TempDir::Read(a), std::string("two \nthree \nfour \n"));
  QVERIFY(!s.frame.View()->Document());
  using Entries = std::filesystem::directory_iterator;
  // An end iterator is a default one, so the distance is the number of entries in sub.
  QCOMPARE(std::distance(Entries(s.dir + "/sub"), Entries()), 1);  // no second file
  // Save As starts in the current path.
  s.Show(a);
  // From here the dialog is cancelled; the call is made just to record where it starts.
  s.chooser.takeOffer = false;
  s.chooser.save.clear();
  QVERIFY(s.frame.ExecuteCommand(ID_SAVE_SELECTION_AS));
  // The shown file is in sub, yet Save As begins in the work directory, with no name offered.
  QCOMPARE(s.chooser.starts.back(), QString::fromStdString(s.dir + "/"));
  QCOMPARE(s.frame.CurrentPath(), s.dir + "/");
}

void FileCommandsTest::deleteOfAnEditedFileAsksOnce_data() {
  QTest::addColumn<bool>("yes");
  QTest::newRow("Yes") << true;
  QTest::newRow("No") << false;
}

void FileCommandsTest::deleteOfAnEditedFileAsksOnce() {
  QFETCH(bool, yes);
  Shown s;
  const std::string a = s.Write("a.txt");
  s.Show(a);
  s.Edit();
  const CFileBuf* edited = s.frame.View()->Document();
  // The second answer is for a question about saving that must not come. Were it asked, the extra
  // text would fail the comparison below.
  s.fx.prompts.answers = {yes ? PromptAnswer::kYes : PromptAnswer::kNo, PromptAnswer::kCancel};
  QVERIFY(s.frame.ExecuteCommand(ID_FILE_DELETE));
  QCOMPARE(s.fx.prompts.Texts(), std::vector<std::string>{"Move " + a + " to the Trash?"});
  QCOMPARE(Exists(a), !yes);
  QCOMPARE(s.trash.Files(), yes ? std::vector<std::string>{"a.txt"} : std::vector<std::string>{});
  if (yes) {
    // The trash gets the file as it was on disk, with all four lines; the unsaved deletion of
    // "one" is dropped with the document.
    QCOMPARE(test::TempDir::Read(s.trash.File("a.txt")), std::string(kFourLines));
    QVERIFY(!s.frame.View()->Document());
    QVERIFY(s.frame.CurrentFile().empty());
  } else {
    // On No the document stays as it was, edits included.
    QCOMPARE(s.frame.View()->Document(), edited);
    QVERIFY(edited->IsModified());
  }
}

// Where no trash can take the file, the question says it goes for good.
void FileCommandsTest::deleteWithoutATrashSaysTheFileIsRemoved() {
  Shown s;
  struct stat root {
  }, work{}, shm{};
  // The file must share the root file system, so that a trash at the top of its own file system
  // would have to be made in "/".
  if (::stat("/", &root) != 0 || ::stat(s.dir.c_str(), &work) != 0 || root.st_dev != work.st_dev)
    QSKIP("needs the test's directory on the root file system, which holds no user's trash");
  // The data directory is about to move to /dev/shm. On a different file system from the file's,
  // the home trash there is not the place for it.
  if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == work.st_dev)
    QSKIP("needs /dev/shm on a file system of its own");
  // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
  // characters.
  char pattern[] = "/dev/shm/pellora-trash-XXXXXX";
  QVERIFY(::mkdtemp(pattern));
  const std::string elsewhere = pattern;
  // Replaces the value PrivateTrash set. Being declared after s, it is released before it.
  test::ScopedEnv data("XDG_DATA_HOME", elsewhere + "/data");
  const std::string a = s.Write("a.txt");
  s.Show(a);
  s.fx.prompts.answers = {PromptAnswer::kYes};
  QVERIFY(s.frame.ExecuteCommand(ID_FILE_DELETE));
  std::error_code ec;
  // The outcome is noted and the directory removed before the checks, because a failing check
  // returns at once and would leave the directory in /dev/shm.
  const bool trashed = std::filesystem::exists(elsewhere + "/data/Trash/files/a.txt", ec);
  std::filesystem::remove_all(elsewhere, ec);
  // The wording differs from "Move ... to the Trash?", so the user knows before answering that the
  // file cannot be fetched back.
  QCOMPARE(s.fx.prompts.Texts(),
           std::vector<std::string>{"Are you sure you want to delete " + a + "?"});
  QVERIFY(!Exists(a));
  QVERIFY(!trashed);
}

// Makes the application object and runs the slots. The class with Q_OBJECT is defined in this
// source, so its moc output has to be included after it.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
