// The Change Drive/Directory dialog driven by real keys and clicks: what its
// lists offer, and the working directory it leaves behind.
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <filesystem>

#include "dialogs/change_dir_dlg.h"
#include "platform/qt/path_text.h"
#include "support/temp_dir.h"

using namespace pellora;
namespace fs = std::filesystem;

namespace {

// Puts the working directory back after a test that moves it.
class WorkingDirGuard {
 public:
  WorkingDirGuard() : m_saved(fs::current_path()) {}
  ~WorkingDirGuard() {
    std::error_code ec;
    // The error_code overload does not throw for a directory that has gone, which in a destructor
    // would end the whole test run.
    fs::current_path(m_saved, ec);
  }

 private:
  fs::path m_saved;
};

std::string Cwd() {
  return fs::current_path().native();
}

}  // namespace

class ChangeDirDlgTest : public QObject {
  Q_OBJECT

 private:
  static QStringList Entries(const CChangeDirDlg& dlg) {
    // The list is found by its object name, so renaming it in the dialog breaks these helpers.
    QStringList entries;
    const auto* list = dlg.findChild<QListWidget*>(QStringLiteral("dirs"));
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }
  static QString PathShown(const CChangeDirDlg& dlg) {
    return dlg.findChild<QLabel*>(QStringLiteral("path"))->text();
  }
  static void DoubleClick(CChangeDirDlg& dlg, const QString& entry) {
    auto* list = dlg.findChild<QListWidget*>(QStringLiteral("dirs"));
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(entry));
    // Scrolling comes before the rectangle is read, so that the point clicked lies inside the
    // viewport.
    list->scrollToItem(found.front());
    const QPoint at = list->visualItemRect(found.front()).center();
    // As the system delivers a double-click: a click, then the second press as a double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Entering a directory refills the list, so from here on only the saved point is used, not the
    // item.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

 private Q_SLOTS:
  void rootHasNoParentEntry() {
    WorkingDirGuard guard;
    QVERIFY(::chdir("/") == 0);
    // The dialog is given drives but no starting directory; it shows the working directory, so
    // chdir has to come first.
    CChangeDirDlg dlg(nullptr, {"/"});
    const QStringList entries = Entries(dlg);
    QVERIFY(!entries.contains(QStringLiteral("[..]")));
    QVERIFY(!entries.isEmpty());
    for (const QString& e : entries) {
      QVERIFY2(e.startsWith(QLatin1Char('[')) && e.endsWith(QLatin1Char(']')), qPrintable(e));
      // Catches hidden directories as well as the parent entry.
      QVERIFY2(!e.startsWith(QStringLiteral("[.")), qPrintable(e));
    }
    QCOMPARE(PathShown(dlg), QStringLiteral("/"));
    QCOMPARE(dlg.m_strPath, QStringLiteral("/"));
  }

  void doubleClickEntersAndLeaves() {
    WorkingDirGuard guard;
    test::TempDir tree;
    // The byte 0xFF never occurs in UTF-8, so this name has no exact text form. Going by the
    // displayed text instead of the bytes would miss the directory.
    const std::string odd = "odd\xFFname";
    for (std::string name : {std::string("b"), std::string("A"), std::string(".hidden"), odd}) {
      fs::create_directory(tree.File(name));
    }
    tree.Write("file.txt", "x");
    // canonical resolves symbolic links, as the system does when it reports the working directory;
    // otherwise a linked temporary directory would fail the comparisons. The slash matches the
    // form in which the dialog shows a path.
    const std::string top = fs::canonical(tree.Path()).native() + "/";
    QVERIFY(::chdir(top.c_str()) == 0);

    CChangeDirDlg dlg(nullptr, {"/"});
    dlg.show();
    // The clicks below depend on item positions, so the window has to be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString oddEntry = CChangeDirDlg::DirEntry(odd);
    // The hidden directory and the plain file are left out. "b" was created before "A", so this is
    // not the order of creation.
    QCOMPARE(Entries(dlg), (QStringList{"[..]", "[A]", "[b]", oddEntry}));
    QCOMPARE(PathShown(dlg), PathText(top));

    // The name's bytes are entered, not the text's.
    DoubleClick(dlg, oddEntry);
    QCOMPARE(Cwd(), top + odd);
    QCOMPARE(Entries(dlg), QStringList{"[..]"});
    QCOMPARE(PathShown(dlg), PathText(top + odd + "/"));
    QCOMPARE(dlg.m_strPath, PathText(top + odd + "/"));

    DoubleClick(dlg, QStringLiteral("[..]"));
    QCOMPARE(Cwd() + "/", top);
    // The parent entry, "[A]", "[b]" and the odd name again.
    QCOMPARE(Entries(dlg).size(), 4);
  }

  void pickedDriveStaysAfterCancel() {
    WorkingDirGuard guard;
    test::TempDir tree;
    fs::create_directory(tree.File("sub"));
    const std::string top = fs::canonical(tree.Path()).native() + "/";
    QVERIFY(::chdir((top + "sub").c_str()) == 0);

    // Both drives contain the working directory, top/sub, which is what makes the choice between
    // them a real test.
    CChangeDirDlg dlg(nullptr, {"/", top});
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* drives = dlg.findChild<QComboBox*>(QStringLiteral("drives"));
    // The drive that holds the working directory most closely is the current one.
    QCOMPARE(drives->currentText(), CChangeDirDlg::DriveEntry(top));
    QCOMPARE(CChangeDirDlg::DriveEntryPath(drives->currentText()), top);

    drives->setFocus();
    // Home picks the first drive, "/". The working directory follows at once, without OK.
    QTest::keyClick(drives, Qt::Key_Home);
    QCOMPARE(drives->currentText(), QStringLiteral("[-/-]"));
    QCOMPARE(Cwd(), std::string("/"));
    QVERIFY(!Entries(dlg).contains(QStringLiteral("[..]")));
    QCOMPARE(PathShown(dlg), QStringLiteral("/"));

    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // Cancelling does not undo the move; the guard does that when the test ends.
    QCOMPARE(Cwd(), std::string("/"));
  }
};

// The test class is declared in a .cpp file, so the output of moc has to be included at the end of
// that same file.
QTEST_MAIN(ChangeDirDlgTest)
#include "change_dir_dlg_test.moc"
