#include <cstdio>
#include <filesystem>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>

#include "commands/command_ids.h"
#include "panes/option_bar.h"
#include "platform/decimal_text.h"
#include "platform/profile_file.h"
#include "platform/qt/path_text.h"
#include "shell/field_limits.h"
#include "shell/field_text.h"
#include "shell/first_start.h"
#include "shell/main_frame.h"
#include "shell/setting_keys.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

namespace {

using setting::kSavedEntries;

struct ListKeys {
  int field;
  const char* section;
  const char* key;
};
// In the order the file is read and written.
constexpr ListKeys kLists[] = {{IDC_PATHS, "Paths", "Path"},
                               {IDC_EXTENSIONS, "Extensions", "Extension"},
                               {IDC_SEARCH_TEXT, "Searches", "Search"}};

// The pane sizes' keys, in the order the file is written.
constexpr struct {
  const IntKey& key;
  int CMainFrame::PaneSizes::*size;
} kPaneKeys[] = {{setting::kFilePane, &CMainFrame::PaneSizes::filePane},
                 {setting::kSearchPane, &CMainFrame::PaneSizes::searchPane},
                 {setting::kDirPane, &CMainFrame::PaneSizes::dirPane},
                 {setting::kMsgPane, &CMainFrame::PaneSizes::msgPane},
                 {setting::kMsgPaneC, &CMainFrame::PaneSizes::msgPaneC}};

std::string Numbered(const char* key, int i) {
  return key + std::to_string(i);
}

bool Flag(const ProfileFile& file, const IntKey& key) {
  return ReadSetting(file, "Settings", key) != 0;
}

bool IsSaved(const ProfileFile& file, const char* key) {
  constexpr int kAbsent = std::numeric_limits<int>::min();
  return file.GetInt("Settings", key, kAbsent) != kAbsent;
}

std::uint8_t Byte(const ProfileFile& file, const char* section, const IntKey& key) {
  return static_cast<std::uint8_t>(ReadSetting(file, section, key));
}

}  // namespace

LogFont CMainFrame::LoadFontSettings(const ProfileFile& file, const char* section) {
  using namespace setting;
  LogFont lf;
  lf.lfHeight = ReadSetting(file, section, kHeight);
  lf.lfWidth = ReadSetting(file, section, kWidth);
  lf.lfWeight = ReadSetting(file, section, kWeight);
  lf.lfItalic = Byte(file, section, kItalic);
  lf.lfStrikeOut = Byte(file, section, kStrikeOut);
  lf.lfUnderline = Byte(file, section, kUnderline);
  lf.lfCharSet = Byte(file, section, kCharSet);
  lf.lfOutPrecision = Byte(file, section, kOutputPrecision);
  lf.lfClipPrecision = Byte(file, section, kClipPrecision);
  lf.lfQuality = Byte(file, section, kQuality);
  lf.lfPitchAndFamily = Byte(file, section, kPitchAndFamily);
  lf.lfFaceName = file.GetString(section, "FaceName", "Arial", LogFont::kMaxFaceName);
  return lf;
}

void CMainFrame::SaveFontSettings(const LogFont& lf, ProfileFile& file, const char* section) {
  file.WriteInt(section, setting::kHeight.key, lf.lfHeight);
  file.WriteInt(section, setting::kWidth.key, lf.lfWidth);
  file.WriteInt(section, setting::kWeight.key, lf.lfWeight);
  file.WriteInt(section, setting::kItalic.key, lf.lfItalic);
  file.WriteInt(section, setting::kUnderline.key, lf.lfUnderline);
  file.WriteInt(section, setting::kStrikeOut.key, lf.lfStrikeOut);
  file.WriteInt(section, setting::kCharSet.key, lf.lfCharSet);
  file.WriteInt(section, setting::kOutputPrecision.key, lf.lfOutPrecision);
  file.WriteInt(section, setting::kClipPrecision.key, lf.lfClipPrecision);
  file.WriteInt(section, setting::kQuality.key, lf.lfQuality);
  file.WriteInt(section, setting::kPitchAndFamily.key, lf.lfPitchAndFamily);
  file.WriteString(section, "FaceName", lf.lfFaceName.substr(0, LogFont::kMaxFaceName));
}

void CMainFrame::LoadSettings(bool atStart) {
  ProfileFile file(DefaultProfilePath());
  if (!file.Load()) {
    std::fprintf(stderr, "pellora: %s: %s; using the default settings\n", file.Path().c_str(),
                 file.LoadError().c_str());
  }
  for (const ListKeys& list : kLists) m_wndOptionBar->Combo(list.field)->clear();
  int counts[3];
  for (int i = 0; i < 3; ++i) counts[i] = ReadSetting(file, kLists[i].section, setting::kCount);
  for (int i = 0; i < 3; ++i) {
    QComboBox* combo = m_wndOptionBar->Combo(kLists[i].field);
    for (int n = 1; n <= counts[i]; ++n) {
      std::string entry =
          file.GetString(kLists[i].section, Numbered(kLists[i].key, n), "", kTextLimit);
      if (!entry.empty()) combo->addItem(FieldText(kLists[i].field, entry));
    }
  }
  for (const ListKeys& list : kLists) {
    QComboBox* combo = m_wndOptionBar->Combo(list.field);
    if (combo->count() > 0) combo->setCurrentIndex(0);
  }
  m_wndOptionBar->Combo(IDC_PATHS)->setEditText(CurrentPathField(m_szCurrentPath));
  if (counts[1] == 0) m_wndOptionBar->Combo(IDC_EXTENSIONS)->setEditText(QStringLiteral(".*"));
  if (m_szCurrentPath.empty()) m_szCurrentPath = WorkingDirectory();
  using namespace setting;
  m_wndOptionBar->Check(IDC_DEEP_SEARCH)->setChecked(Flag(file, kRecurse));
  m_wndOptionBar->Check(IDC_CHECK_CASE)->setChecked(Flag(file, kCase));
  m_wndOptionBar->Check(IDC_WHOLE_WORDS)->setChecked(Flag(file, kWholeWord));

  m_LogFont = LoadFontSettings(file, "Font");
  PaneSizes defaults;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const std::optional<FirstStartPlacement> first =
      screen ? std::optional(FirstStartPlacementIn(screen->availableGeometry(), sizeHint()))
             : std::nullopt;
  if (first) defaults.msgPaneC = first->column;
  for (const auto& pane : kPaneKeys) {
    m_paneSizes.*pane.size = ReadSetting(file, "Settings", pane.key, defaults.*pane.size);
  }
  if (m_bShown) ApplyPaneSizes();
  m_pView->SetViewFont(&m_LogFont);

  m_nTabSize = ReadSetting(file, "Settings", kTabSize);
  m_nLineWrapCol = ReadSetting(file, "Settings", kLineWrapCol);
  m_fLeftMargin = ReadSetting(file, "Settings", kLeftMargin);
  m_bLineNumbers = Flag(file, kLineNum);
  m_bHeader = Flag(file, kHeader);
  m_bMultitask = Flag(file, kMultitask);
  m_wndOptionDock->setVisible(Flag(file, kShowOptions));
  m_bAutoload = Flag(file, kAutoload);
  m_bShowFirstHit = Flag(file, kShowFirstHit);
  const bool placed = IsSaved(file, setting::kLeft.key) && IsSaved(file, setting::kTop.key) &&
                      IsSaved(file, setting::kRight.key) && IsSaved(file, setting::kBottom.key);
  if (!placed && first) {
    setGeometry(first->window);
  } else {
    PlaceWindow(ReadSetting(file, "Settings", kLeft), ReadSetting(file, "Settings", kTop),
                ReadSetting(file, "Settings", kRight), ReadSetting(file, "Settings", kBottom));
  }
  if (!m_szCurrentFile.empty() && m_bAutoload) DisplayFile(m_szCurrentFile, 0, false);
  if (atStart) AutoloadLastFile(file);
}

void CMainFrame::AutoloadLastFile(const ProfileFile& file) {
  if (!m_bAutoload) return;
  const std::string last = file.GetString("Settings", "LastFile", "", kPathLimit);
  // Only a regular file: a pipe or a device put there would block the start.
  std::error_code ec;
  if (last.empty() || !std::filesystem::is_regular_file(last, ec)) return;
  DisplayFile(last, 0, false);
}

void CMainFrame::PlaceWindow(int left, int top, int right, int bottom) {
  QRect wanted(left, top, right - left, bottom - top);
  // Edges given in the wrong order leave no window to see.
  if (wanted.width() <= 0 || wanted.height() <= 0) {
    using namespace setting;
    wanted.setSize({kRight.def - kLeft.def, kBottom.def - kTop.def});
  }
  // A placement saved on a screen that is gone, or at another scale, would
  // put the window out of reach.
  setGeometry(wanted);
  KeepWholeOnScreen();
}

void CMainFrame::SaveSettings() {
  ProfileFile file(DefaultProfilePath());
  if (!file.Load()) return;  // what could not be read is never written over
  int counts[3];
  for (int i = 0; i < 3; ++i)
    counts[i] = std::min(m_wndOptionBar->Combo(kLists[i].field)->count(), kSavedEntries);
  for (int i = 0; i < 3; ++i) file.WriteInt(kLists[i].section, setting::kCount.key, counts[i]);
  for (int i = 0; i < 3; ++i) {
    const QComboBox* combo = m_wndOptionBar->Combo(kLists[i].field);
    for (int n = 0; n < counts[i]; ++n) {
      file.WriteString(kLists[i].section, Numbered(kLists[i].key, n + 1),
                       FieldBytes(kLists[i].field, combo->itemText(n)));
    }
  }
  file.WriteString("Settings", "CurrentPath", m_szCurrentPath);
  file.WriteInt("Settings", setting::kRecurse.key,
                m_wndOptionBar->Check(IDC_DEEP_SEARCH)->isChecked());
  file.WriteInt("Settings", setting::kCase.key, m_wndOptionBar->Check(IDC_CHECK_CASE)->isChecked());
  file.WriteInt("Settings", setting::kWholeWord.key,
                m_wndOptionBar->Check(IDC_WHOLE_WORDS)->isChecked());
  file.WriteInt("Settings", setting::kMultitask.key, m_bMultitask);
  file.WriteString("Settings", "LastFile", m_szCurrentFile);
  SaveFontSettings(m_LogFont, file, "Font");

  file.WriteInt("Settings", setting::kTabSize.key, m_nTabSize);
  file.WriteInt("Settings", setting::kLineWrapCol.key, m_nLineWrapCol);
  file.WriteString("Settings", setting::kLeftMargin.key, FormatMargin(m_fLeftMargin));
  file.WriteString("Settings", setting::kLineNum.key, m_bLineNumbers ? "1" : "0");
  file.WriteString("Settings", setting::kHeader.key, m_bHeader ? "1" : "0");
  const PaneSizes sizes = CurrentPaneSizes();
  for (const auto& pane : kPaneKeys) file.WriteInt("Settings", pane.key.key, sizes.*pane.size);
  file.WriteInt("Settings", setting::kShowOptions.key, m_wndOptionDock->isHidden() ? 0 : 1);
  file.WriteInt("Settings", setting::kAutoload.key, m_bAutoload);
  file.WriteInt("Settings", setting::kShowFirstHit.key, m_bShowFirstHit);
  if (!isMinimized()) {
    QRect r = geometry();
    file.WriteInt("Settings", setting::kLeft.key, r.left());
    file.WriteInt("Settings", setting::kTop.key, r.top());
    file.WriteInt("Settings", setting::kRight.key, r.left() + r.width());
    file.WriteInt("Settings", setting::kBottom.key, r.top() + r.height());
  }
  file.Save();
}

CMainFrame::PaneSizes CMainFrame::CurrentPaneSizes() const {
  if (!m_bShown) return m_paneSizes;
  QList<int> main = m_wndSplitMain->sizes(), left = m_wndSplitLeft->sizes(),
             lists = m_wndSplitLists->sizes();
  return {main.value(1), main.value(0), left.value(0), lists.value(1), lists.value(0)};
}

void CMainFrame::OnResetSearchData() {
  ProfileFile file(DefaultProfilePath());
  if (file.Load()) {
    for (const ListKeys& list : kLists) file.WriteString(list.section, setting::kCount.key, "0");
    file.WriteString("Settings", "CurrentPath", "");
    file.WriteString("Settings", "LastFile", "");
    file.Save();
  }
  if (!m_wndOptionDock->isHidden()) m_wndOptionDock->hide();
  LoadSettings();
  RefreshDirList();
}

}  // namespace pellora
