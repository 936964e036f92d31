/*
 * Carries AppSettings between memory and the settings file. The tables pair a key with a pointer
 * to the member it fills, so that reading and writing go through the same entries and cannot drift
 * apart. Single options are named one by one in ReadSettings and WriteSettings, so a new one has
 * to be added to both. The order of the calls in WriteSettings is the order in which keys reach
 * the file.
 */
#include "settings/app_settings.h"

#include <algorithm>
#include <climits>

#include "platform/decimal_text.h"
#include "platform/profile_file.h"
#include "settings/font_settings.h"

namespace pellora {
namespace {

using namespace setting;

// Read, write and reset all loop over this table, so a list added here takes part in all three.
constexpr struct {
  const ListKey& key;
  std::vector<std::string> AppSettings::*entries;
} kLists[] = {{kPaths, &AppSettings::paths},
              {kExtensions, &AppSettings::extensions},
              {kSearches, &AppSettings::searches}};

// In the order the file is written.
constexpr struct {
  const IntKey& key;
  int PaneSizes::*size;
} kPanes[] = {{kFilePane, &PaneSizes::filePane},
              {kSearchPane, &PaneSizes::searchPane},
              {kDirPane, &PaneSizes::dirPane},
              {kMsgPane, &PaneSizes::msgPane},
              {kMsgPaneC, &PaneSizes::msgPaneC}};

// ReadWindow asks for every edge named here, and WriteSettings writes them in this order.
constexpr struct {
  const IntKey& key;
  int WindowEdges::*edge;
} kEdges[] = {{kLeft, &WindowEdges::left},
              {kTop, &WindowEdges::top},
              {kRight, &WindowEdges::right},
              {kBottom, &WindowEdges::bottom}};

std::string Numbered(const char* key, int i) {
  return key + std::to_string(i);
}

// Empty entries are skipped: the field would show nothing for them.
std::vector<std::string> ReadList(const ProfileFile& file, const ListKey& list) {
  const int count = ReadSetting(file, list.section, kCount);
  std::vector<std::string> entries;
  // Entries are numbered from 1. Those after an empty one move up: a Count of 3 with the second
  // empty gives two entries, which the next write numbers 1 and 2.
  for (int n = 1; n <= count; ++n) {
    std::string entry = file.GetString(list.section, Numbered(list.key, n), "", kTextLimit);
    if (!entry.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

// INT_MIN stands for a missing key, so a file that held that very number would count as lacking
// it.
bool IsSaved(const ProfileFile& file, const IntKey& key) {
  return file.GetInt(kSettings, key.key, INT_MIN) != INT_MIN;
}

// One missing edge gives up the whole rectangle, which would otherwise mix saved edges with
// default ones.
std::optional<WindowEdges> ReadWindow(const ProfileFile& file) {
  WindowEdges edges;
  for (const auto& e : kEdges) {
    if (!IsSaved(file, e.key)) return std::nullopt;
    edges.*e.edge = ReadSetting(file, kSettings, e.key);
  }
  return edges;
}

DisplaySettings ReadDisplay(const ProfileFile& file) {
  DisplaySettings display;
  display.lineNumbers = ReadFlag(file, kLineNum);
  display.tabSize = ReadSetting(file, kSettings, kTabSize);
  display.leftMargin = ReadSetting(file, kSettings, kLeftMargin);
  display.header = ReadFlag(file, kHeader);
  display.multitask = ReadFlag(file, kMultitask);
  display.lineWrapCol = ReadSetting(file, kSettings, kLineWrapCol);
  display.font = ReadFontSettings(file, kFont);
  return display;
}

// The smaller size is taken before the cast, so a huge list cannot overflow the int. With 25
// entries and a limit of 20 this gives 20, and the first 20, the most recent, are kept.
int SavedCount(const std::vector<std::string>& entries) {
  return static_cast<int>(std::min<std::size_t>(entries.size(), kSavedEntries));
}

// Writes every Count before the first entry. Both loops use SavedCount, so a Count always matches
// the entries written under it.
void WriteLists(const AppSettings& settings, ProfileFile& file) {
  for (const auto& list : kLists) {
    file.WriteInt(list.key.section, kCount.key, SavedCount(settings.*list.entries));
  }
  for (const auto& list : kLists) {
    const std::vector<std::string>& entries = settings.*list.entries;
    for (int n = 0; n < SavedCount(entries); ++n) {
      file.WriteString(list.key.section, Numbered(list.key.key, n + 1), entries[n]);
    }
  }
}

void WriteNumber(ProfileFile& file, const IntKey& key, int value) {
  file.WriteInt(kSettings, key.key, value);
}

void WriteFlag(ProfileFile& file, const IntKey& key, bool on) {
  WriteNumber(file, key, on ? 1 : 0);
}

}  // namespace

AppSettings ReadSettings(const ProfileFile& file, const PaneSizes& paneDefaults) {
  AppSettings settings;
  for (const auto& list : kLists) settings.*list.entries = ReadList(file, list.key);
  // A Count of 0 leaves this false, so it is also false on the read after ResetSearchData.
  settings.extensionsCounted = ReadSetting(file, kExtensions.section, kCount) != 0;
  settings.recurse = ReadFlag(file, kRecurse);
  settings.checkCase = ReadFlag(file, kCase);
  settings.wholeWord = ReadFlag(file, kWholeWord);
  settings.regExp = ReadFlag(file, kRegExp);
  settings.display = ReadDisplay(file);
  for (const auto& pane : kPanes) {
    settings.panes.*pane.size = ReadSetting(file, kSettings, pane.key, paneDefaults.*pane.size);
  }
  settings.showOptions = ReadFlag(file, kShowOptions);
  settings.autoload = ReadFlag(file, kAutoload);
  settings.showFirstHit = ReadFlag(file, kShowFirstHit);
  settings.window = ReadWindow(file);
  settings.lastFile = ReadSetting(file, kSettings, kLastFile);
  return settings;
}

void WriteSettings(const AppSettings& settings, ProfileFile& file) {
  WriteLists(settings, file);
  const DisplaySettings& display = settings.display;
  file.WriteString(kSettings, kCurrentPath.key, settings.currentPath);
  WriteFlag(file, kRecurse, settings.recurse);
  WriteFlag(file, kCase, settings.checkCase);
  WriteFlag(file, kWholeWord, settings.wholeWord);
  // Once the file holds the key, off has to be written too, or an earlier 1 would turn the option
  // on again at the next start.
  if (settings.regExp || IsSaved(file, kRegExp)) WriteFlag(file, kRegExp, settings.regExp);
  WriteFlag(file, kMultitask, display.multitask);
  file.WriteString(kSettings, kLastFile.key, settings.lastFile);
  WriteFontSettings(display.font, file, kFont);
  WriteNumber(file, kTabSize, display.tabSize);
  WriteNumber(file, kLineWrapCol, display.lineWrapCol);
  // The margin is a fraction of inches, which WriteNumber's int would cut off, so it goes out as
  // text.
  file.WriteString(kSettings, kLeftMargin.key, FormatMargin(display.leftMargin));
  WriteFlag(file, kLineNum, display.lineNumbers);
  WriteFlag(file, kHeader, display.header);
  for (const auto& pane : kPanes) WriteNumber(file, pane.key, settings.panes.*pane.size);
  WriteFlag(file, kShowOptions, settings.showOptions);
  WriteFlag(file, kAutoload, settings.autoload);
  WriteFlag(file, kShowFirstHit, settings.showFirstHit);
  // Without a window the edges in the file stay untouched. This return skips whatever follows, so
  // other settings must be written above it.
  if (!settings.window) return;
  const WindowEdges& edges = *settings.window;
  for (const auto& e : kEdges) WriteNumber(file, e.key, edges.*e.edge);
}

// Only the counts are set to 0: the numbered entries stay in the file, but ReadList stops at Count
// and no longer sees them. Options, panes and the window's edges are left alone.
void ResetSearchData(ProfileFile& file) {
  for (const auto& list : kLists) file.WriteString(list.key.section, kCount.key, "0");
  file.WriteString(kSettings, kCurrentPath.key, "");
  file.WriteString(kSettings, kLastFile.key, "");
}

}  // namespace pellora
