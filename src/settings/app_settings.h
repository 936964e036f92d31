#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/log_font.h"
#include "settings/display_settings.h"
#include "settings/setting_keys.h"

namespace pellora {

class ProfileFile;

// Pane sizes in pixels, as the settings file keeps them: the viewer's
// column (FilePane), the lists' column (MsgPaneC), the path pane (MsgPane),
// the results list (SearchPane) and the directory list (DirPane).
struct PaneSizes {
  int filePane = setting::kFilePane.def;
  int msgPaneC = setting::kMsgPaneC.def;
  int msgPane = setting::kMsgPane.def;
  int searchPane = setting::kSearchPane.def;
  int dirPane = setting::kDirPane.def;
  bool operator==(const PaneSizes&) const = default;
};

// The window's rectangle on the screen: right and bottom are left plus the
// width and top plus the height.
struct WindowEdges {
  int left = setting::kLeft.def;
  int top = setting::kTop.def;
  int right = setting::kRight.def;
  int bottom = setting::kBottom.def;
  bool operator==(const WindowEdges&) const = default;
};

// Everything the settings file holds, in a value that needs no widget: read
// from the file, applied to the window, gathered back from it and written at exit.
struct AppSettings {
  // The options bar's lists, most recent first, as the bytes of their texts.
  std::vector<std::string> paths, extensions, searches;
  // Whether the file gives the extensions a Count: without one the field
  // starts at every file's extension, ".*".
  bool extensionsCounted = false;
  bool recurse = false, checkCase = false, wholeWord = false, regExp = false;
  DisplaySettings display;
  PaneSizes panes;
  bool showOptions = false, autoload = false, showFirstHit = false;
  // Read only when the file holds all four edges. Not written while the
  // window is minimised: the file keeps the placement it had.
  std::optional<WindowEdges> window;
  // Kept for the user to see; a start takes the working directory instead,
  // so reading leaves it empty.
  std::string currentPath;
  // The file open at the last exit, which Autoload shows again.
  std::string lastFile;

  bool operator==(const AppSettings&) const = default;
};

// The whole file; a pane size it lacks or holds out of range is paneDefaults'.
AppSettings ReadSettings(const ProfileFile& file, const PaneSizes& paneDefaults = {});
// The whole value, in the order the file has always been written; each list
// keeps its 20 most recent entries. Keys beyond a list's new Count stay, unread.
// RegExp is written once the file has it or it is on, so the file of a user
// who never turns it on stays as it was.
void WriteSettings(const AppSettings& settings, ProfileFile& file);
// Reset Search Data's part: empties the three lists and forgets the current
// path and file.
void ResetSearchData(ProfileFile& file);

}  // namespace pellora
