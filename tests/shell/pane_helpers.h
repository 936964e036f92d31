#pragma once

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QtTest/QtTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_ids.h"
#include "frame_fixture.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"

namespace pellora::test {

// The entries of a list pane, as the bytes it holds.
inline std::vector<std::string> ListTexts(const CListWnd* pane) {
  std::vector<std::string> out;
  const CListBox* box = pane->GetListBox();
  for (int i = 0; i < box->GetCount(); ++i) out.push_back(box->GetText(i));
  return out;
}

// Returns once the directory list shows what its reading found.
inline void WaitForDirList(const CMainFrame& frame) {
  if (!QTest::qWaitFor([&] { return !frame.IsListingDirectory(); }))
    qWarning("the directory list is still being read");
}

// What a list pane shows on a row.
inline QString ShownText(const CListWnd* pane, int row) {
  auto* view = pane->findChild<QListView*>();
  return view->model()->index(row, 0).data().toString();
}

// A point on an entry of a list pane, in its viewport: near the entry's
// start, since an entry may be wider than the pane.
inline QPoint EntryPoint(const CListWnd* pane, int row) {
  auto* view = pane->findChild<QListView*>();
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  return QPoint(std::min(rect.left() + 10, rect.center().x()), rect.center().y());
}

// A real click on an entry of a list pane.
inline void ClickEntry(CListWnd* pane, int row) {
  auto* view = pane->findChild<QListView*>();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, EntryPoint(pane, row));
}

// The width a list gives its first entry, which the horizontal extent widens.
inline int FirstEntryWidth(const CListWnd* pane) {
  auto* view = pane->findChild<QListView*>();
  return view->itemDelegate()->sizeHint(QStyleOptionViewItem(), view->model()->index(0, 0)).width();
}

// A key pressed in the frame, where its shortcuts live; returns when the
// command it starts has ended.
inline void PressInFrame(CMainFrame& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) qWarning("the frame is not active");
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == &frame ? focus : &frame, key, modifiers);
}

// Replaces an options-bar field's text by typing it.
inline void TypeOption(CMainFrame& frame, int id, const QString& text) {
  QLineEdit* edit = frame.OptionBar()->Combo(id)->lineEdit();
  edit->clear();
  edit->setFocus();
  QTest::keyClicks(edit, text);
}

// Sets the three fields of the options bar without typing.
inline void FillOptions(CMainFrame& frame, const QString& text, const QString& paths,
                        const QString& ext) {
  frame.OptionBar()->Combo(cmd::IDC_SEARCH_TEXT)->setEditText(text);
  frame.OptionBar()->Combo(cmd::IDC_PATHS)->setEditText(paths);
  frame.OptionBar()->Combo(cmd::IDC_EXTENSIONS)->setEditText(ext);
}

// The frame takes the working directory as its current path when it is made;
// the directory is named by its bytes, whatever they are.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) : m_old(std::filesystem::current_path().native()) {
    if (::chdir(dir.c_str()) != 0) qWarning("cannot enter %s", dir.c_str());
  }
  ~ScopedCwd() {
    if (::chdir(m_old.c_str()) != 0) qWarning("cannot go back to %s", m_old.c_str());
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::string m_old;
};

class FixedChoice final : public IFileChooser {
 public:
  explicit FixedChoice(QString path) : m_path(std::move(path)) {}
  QString ChooseFileToOpen(QWidget*) override { return m_path; }
  QString ChooseFileToSave(QWidget*) override { return {}; }

 private:
  QString m_path;
};

inline void WriteIni(FrameFixture& fx, const std::string& text) {
  std::filesystem::create_directories(fx.dir.File("config"));
  fx.dir.Write("config/PELLORA.INI", text);
}

}  // namespace pellora::test
