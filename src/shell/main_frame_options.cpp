/*
 * Reads the options bar for the rest of the frame and drives the two lists of files. Field text
 * comes out through GetOptionText, which bounds its length, and PromoteEntry puts it at the front
 * of a combo box's entries. RefreshDirList empties the directory list and a reader fills it
 * through a callback. Selecting in one list clears the selection in the other and displays the
 * file.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "commands/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"
#include "search/split_list.h"
#include "shell/dir_list_reader.h"
#include "shell/field_limits.h"
#include "shell/field_text.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

constexpr std::size_t kListExtChars = 260;  // the directory list reads 259

// An empty dir becomes "/", the root. The result can take a file name directly.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The entry selected in list, once the other list has lost its selection;
// empty when nothing is selected.
std::string TakeSelection(CListWnd* list, CListWnd* other) {
  CListBox* box = list->GetListBox();
  const int selected = box->GetCurSel();
  // Returning here leaves the other list alone, so a change notice from a list without a selection
  // cannot clear the one that has it.
  if (selected < 0) return {};
  other->GetListBox()->SetCurSel(-1);
  return box->GetText(selected);
}

}  // namespace

std::string CMainFrame::GetOptionText(int id, std::size_t maxCount) const {
  const QComboBox* combo = m_wndOptionBar ? m_wndOptionBar->Combo(id) : nullptr;
  // Zero is turned away here because maxCount - 1 would wrap around to a huge limit.
  if (!combo || maxCount == 0) return {};
  std::string text = FieldBytes(id, combo->currentText());
  // maxCount works like a buffer size with one place reserved: 260 lets through at most 259 bytes.
  // The cut never splits a character, so the text may end a little earlier.
  text.resize(WholeCharacterPrefix(text, maxCount - 1));
  return text;
}

// The result is a snapshot: changing a box later does not affect a search already using it.
MatchOptions CMainFrame::OptionMatch() const {
  MatchOptions match;
  match.text = GetOptionText(IDC_SEARCH_TEXT, kTextBuffer);
  match.matchCase = IsOptionChecked(IDC_CHECK_CASE);
  match.wholeWord = IsOptionChecked(IDC_WHOLE_WORDS);
  match.regex = IsOptionChecked(IDC_REGEXP);
  return match;
}

bool CMainFrame::IsOptionChecked(int id) const {
  const QCheckBox* box = m_wndOptionBar ? m_wndOptionBar->Check(id) : nullptr;
  return box && box->isChecked();
}

void CMainFrame::SetOptionCheck(int id, bool state) {
  if (QCheckBox* box = m_wndOptionBar ? m_wndOptionBar->Check(id) : nullptr) {
    box->setChecked(state);
  }
}

void CMainFrame::PromoteEntry(int id, const QString& text) {
  QComboBox* combo = m_wndOptionBar ? m_wndOptionBar->Combo(id) : nullptr;
  if (!combo || text.isEmpty()) return;
  // The combo box's own comparison apart from case: the form promoted last wins.
  int found = combo->findText(text, Qt::MatchFixedString);
  // Removing the old form first avoids a double entry: with "foo", "bar" in the list, promoting
  // "Bar" leaves "Bar", "foo".
  if (found >= 0) combo->removeItem(found);
  combo->insertItem(0, text);
  combo->setCurrentIndex(0);
}

void CMainFrame::OnOptionEnter() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !m_wndOptionBar) return;
  for (int id : {IDC_SEARCH_TEXT, IDC_PATHS, IDC_EXTENSIONS}) {
    QComboBox* combo = m_wndOptionBar->Combo(id);
    // The focus can be on the combo box itself or on its line edit, which is a child of it.
    if (focus != combo && focus->parentWidget() != combo) continue;
    const std::string text = GetOptionText(id, kTextBuffer);
    // The bounded text is promoted, so an overlong one enters the list already cut.
    if (!text.empty()) PromoteEntry(id, FieldText(id, text));
    // As in any search box, Enter in the search text searches too: the
    // specified paths when there are any, else the current file's directory.
    if (id == IDC_SEARCH_TEXT && !text.empty()) {
      // Only '!' items name no path to search.
      const bool paths = !PathItems(GetOptionText(IDC_PATHS, kPathsBuffer)).empty();
      ExecuteCommand(paths ? ID_SEARCH_PATHS : ID_SEARCH_CURRENT_DIR);
    }
    return;
  }
}

void CMainFrame::OnViewPickedWord() {
  const std::string* word = m_pView->GetMarkText();
  if (!word || word->empty()) return;
  PromoteEntry(IDC_SEARCH_TEXT, DecodeLine(*word));
}

void CMainFrame::OnExtEditUpdate() {
  RefreshDirList();
}

void CMainFrame::OnExtSelEndOk(int index) {
  QComboBox* combo = m_wndOptionBar->Combo(IDC_EXTENSIONS);
  // The text goes into the field before the refresh, because RefreshDirList reads the field's text
  // and not the chosen index.
  if (index >= 0 && index < combo->count()) combo->setEditText(combo->itemText(index));
  RefreshDirList();
}

void CMainFrame::RefreshDirList() {
  if (!m_pDirList || !m_wndOptionBar) return;
  if (!m_pDirReader) {
    m_pDirReader = new DirListReader(
        [this](std::vector<std::string> names) {
          m_pDirList->GetListBox()->SetSortedContent(std::move(names));
        },
        this);
  }
  // Emptied before the new request, so names from the former directory or filter cannot be picked
  // while the reader works.
  m_pDirList->GetListBox()->ResetContent();
  const std::string text = GetOptionText(IDC_EXTENSIONS, kListExtChars);
  if (text.empty()) {
    // Without this, a reading still under way could fill the list that was just emptied.
    m_pDirReader->Cancel();
  } else {
    m_pDirReader->Request(WithSlash(m_szCurrentPath), text);
  }
}

bool CMainFrame::IsListingDirectory() const {
  return m_pDirReader && m_pDirReader->IsReading();
}

void CMainFrame::OnDirSelChange() {
  const std::string name = TakeSelection(m_pDirList, m_pResultList);
  if (!name.empty()) DisplayFile(WithSlash(m_szCurrentPath) + name, 0, true);
}

void CMainFrame::OnResultSelChange() {
  const std::string path = TakeSelection(m_pResultList, m_pDirList);
  if (path.empty() || !DisplayFile(path, 0, true)) return;
  // The hit is sought with the options of the last search, since the boxes may have changed after
  // it. Before a first search there are none, and the file is simply shown.
  if (const std::optional<MatchOptions>& last = LastSearch(); m_bShowFirstHit && last) {
    m_pView->ShowFirstHit(*last);
    // A long find moves the meter, which hides the status bar's texts until cleared.
    m_services.meter->SetPercent(0);
  }
}

}  // namespace pellora
