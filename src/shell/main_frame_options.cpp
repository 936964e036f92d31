#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "panes/command_ids.h"
#include "panes/list_wnd.h"
#include "panes/option_bar.h"
#include "platform/qt/display_text.h"
#include "platform/qt/path_text.h"
#include "search/dir_listing.h"
#include "search/split_list.h"
#include "shell/field_limits.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

constexpr std::size_t kListExtChars = 260;  // the directory list reads 259

// The search text is compared with document bytes; paths and extensions
// name files, so they take the file names' encoding.
std::string FieldBytes(int id, const QString& text) {
  return id == IDC_SEARCH_TEXT ? ToDocumentBytes(text) : PathBytes(text);
}

QString FieldText(int id, const std::string& bytes) {
  return id == IDC_SEARCH_TEXT ? DecodeLine(bytes) : PathText(bytes);
}

// Cuts bytes to at most limit without leaving half a character: both
// encodings are UTF-8, whose continuation bytes are 10xxxxxx.
void CutAtCharacter(std::string& bytes, std::size_t limit) {
  if (bytes.size() <= limit) return;
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
  bytes.resize(n);
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The entry selected in list, once the other list has lost its selection;
// empty when nothing is selected.
std::string TakeSelection(CListWnd* list, CListWnd* other) {
  CListBox* box = list->GetListBox();
  const int selected = box->GetCurSel();
  if (selected < 0) return {};
  other->GetListBox()->SetCurSel(-1);
  return box->GetText(selected);
}

}  // namespace

std::string CMainFrame::GetOptionText(int id, std::size_t maxCount) const {
  const QComboBox* combo = m_wndOptionBar ? m_wndOptionBar->Combo(id) : nullptr;
  if (!combo || maxCount == 0) return {};
  std::string text = FieldBytes(id, combo->currentText());
  CutAtCharacter(text, maxCount - 1);
  return text;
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
  if (found >= 0) combo->removeItem(found);
  combo->insertItem(0, text);
  combo->setCurrentIndex(0);
}

void CMainFrame::OnOptionEnter() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !m_wndOptionBar) return;
  for (int id : {IDC_SEARCH_TEXT, IDC_PATHS, IDC_EXTENSIONS}) {
    QComboBox* combo = m_wndOptionBar->Combo(id);
    if (focus != combo && focus->parentWidget() != combo) continue;
    const std::string text = GetOptionText(id, kTextBuffer);
    if (!text.empty()) PromoteEntry(id, FieldText(id, text));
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
  if (index >= 0 && index < combo->count()) combo->setEditText(combo->itemText(index));
  RefreshDirList();
}

void CMainFrame::RefreshDirList() {
  if (!m_pDirList || !m_wndOptionBar) return;
  CListBox* box = m_pDirList->GetListBox();
  box->ResetContent();
  const std::string dir = WithSlash(m_szCurrentPath);
  const std::string text = GetOptionText(IDC_EXTENSIONS, kListExtChars);
  if (text.empty()) return;
  // Every item's names in one batch: a file two items fit is listed twice.
  std::vector<std::string> names;
  for (const std::string& item : ExtensionItems(text)) {
    std::vector<std::string> listed = ListOrdinaryFiles(dir, item);
    names.insert(names.end(), std::make_move_iterator(listed.begin()),
                 std::make_move_iterator(listed.end()));
  }
  box->AddStrings(std::move(names));
}

void CMainFrame::OnDirSelChange() {
  if (m_bBusy) return;
  const std::string name = TakeSelection(m_pDirList, m_pResultList);
  if (!name.empty()) DisplayFile(WithSlash(m_szCurrentPath) + name, 0, true);
}

void CMainFrame::OnResultSelChange() {
  if (m_bBusy) return;
  const std::string path = TakeSelection(m_pResultList, m_pDirList);
  if (!path.empty()) DisplayFile(path, 0, true);
}

}  // namespace pellora
