/*
 * Takes in paths from outside the window: one given at startup, files dropped on the viewer and
 * folders dropped on the paths field. Files end in OpenChosenFile under the busy rule of the Open
 * command, while a startup directory becomes the working directory under the Change Directory
 * rule. A dropped folder only changes the text of the paths field and starts no search.
 */
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "commands/command_ids.h"
#include "panes/command_table.h"
#include "panes/option_bar.h"
#include "platform/qt/path_text.h"
#include "search/split_list.h"
#include "shell/drop_targets.h"
#include "shell/field_limits.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

void CMainFrame::AcceptDrops() {
  new DropTargets(
      m_pView->viewport(), [this](const std::string& path) { OpenDroppedFile(path); },
      m_wndOptionBar->Combo(IDC_PATHS)->lineEdit(),
      [this](const std::string& folder) { AddSearchPath(folder); }, this);
}

void CMainFrame::OpenStartupPath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With an error code, status reports instead of throwing: a missing path gives not_found, one
  // that cannot be examined gives none, so each gets its own message.
  const fs::file_status status = fs::status(path, ec);
  IPrompts& prompts = *m_services.prompts;
  if (path.empty() || status.type() == fs::file_type::not_found) {
    prompts.Tell("Cannot find " + path);
  } else if (status.type() == fs::file_type::none) {
    prompts.Tell("Cannot read " + path);  // a directory on the way is closed to us
  } else if (fs::is_directory(status)) {
    RunWithRule(*this, CommandBusyRule(ID_CHANGE_DIRECTORY), [&] {
      // chdir needs only search permission, so reading is tested as well; otherwise a directory
      // could be entered but not listed. On failure the former directory stays.
      if (::access(path.c_str(), R_OK | X_OK) != 0 || ::chdir(path.c_str()) != 0) {
        prompts.Tell("Cannot read the directory " + path);
        return;
      }
      AdoptWorkingDirectory();
    });
  } else if (!fs::is_regular_file(status)) {
    // A pipe or a device could block the program for good.
    prompts.Tell("Cannot open " + path + ": it is neither a file nor a directory");
  } else if (::access(path.c_str(), R_OK) != 0) {
    prompts.Tell("Cannot read " + path);
  } else {
    RunWithRule(*this, CommandBusyRule(ID_FILE_OPEN), [&] { OpenChosenFile(path); });
  }
}

void CMainFrame::OpenDroppedFile(const std::string& path) {
  // Not inside the drop: the source waits for it to end, and Open may ask a question.
  QTimer::singleShot(0, this, [this, path] {
    RunWithRule(*this, CommandBusyRule(ID_FILE_OPEN), [&] { OpenChosenFile(path); });
  });
}

bool CMainFrame::AddSearchPath(const std::string& folder) {
  std::string item = folder;
  // With the slash added, "/a/b" and "/a/b/" compare as the same folder.
  if (item.empty() || item.back() != '/') item += '/';
  QComboBox* field = m_wndOptionBar->Combo(IDC_PATHS);
  const std::string text = PathBytes(field->currentText());
  for (const std::string& present : PathItems(text))
    if (present == item) return true;
  const bool oneItem = QuotePathItem(&item);
  const bool empty = text.find_first_not_of(kListSeparators) == std::string::npos;
  // With "/a/" in the field, a dropped "/b" gives "/a/; /b/". A field of separators alone counts
  // as empty and is replaced.
  const std::string joined = empty ? item : text + "; " + item;
  // A text the field cannot keep would lose its end.
  if (!oneItem || joined.size() >= kPathsBuffer) {
    m_services.beep->Beep();
    return false;
  }
  field->setEditText(PathText(joined));
  return true;
}

}  // namespace pellora
