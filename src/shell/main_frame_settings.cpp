/*
 * Moves the frame's state to and from the profile file by way of an AppSettings value.
 * LoadSettings reads the file and ApplySettings spreads the values over the options bar, viewer
 * and window; SaveSettings gathers them again and writes them. Loading and saving the lists share
 * one table, kListFields, which keeps each combo box tied to its own list. A reset changes the
 * file first and then loads it anew.
 */
#include <cstdio>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>

#include "commands/command_ids.h"
#include "panes/option_bar.h"
#include "platform/profile_file.h"
#include "settings/app_settings.h"
#include "settings/font_settings.h"
#include "shell/field_limits.h"
#include "shell/field_text.h"
#include "shell/first_start.h"
#include "shell/main_frame.h"
#include "view/file_view.h"

namespace pellora {

using namespace cmd;

// The settings have their own copies of these limits; the build stops if they drift from Qt's or
// from the field buffer.
static_assert(setting::kWidgetSizeMax == QWIDGETSIZE_MAX);
static_assert(setting::kTextLimit == kTextBuffer - 1);

namespace {

// The options bar's fields that keep the settings' lists, in the file's order.
constexpr struct {
  int field;
  // A pointer to member: settings.*entries picks this field's list out of whichever AppSettings is
  // at hand, for reading and for writing.
  std::vector<std::string> AppSettings::*entries;
} kListFields[] = {{IDC_PATHS, &AppSettings::paths},
                   {IDC_EXTENSIONS, &AppSettings::extensions},
                   {IDC_SEARCH_TEXT, &AppSettings::searches}};

}  // namespace

LogFont CMainFrame::LoadFontSettings(const ProfileFile& file, const char* section) {
  return ReadFontSettings(file, section);
}

void CMainFrame::SaveFontSettings(const LogFont& lf, ProfileFile& file, const char* section) {
  WriteFontSettings(lf, file, section);
}

void CMainFrame::LoadSettings(bool atStart) {
  ProfileFile file(DefaultProfilePath());
  if (!file.Load()) {
    std::fprintf(stderr, "pellora: %s: %s; using the default settings\n", file.Path().c_str(),
                 file.LoadError().c_str());
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen there is no first-start placement, and ApplySettings receives a null
  // rectangle.
  const std::optional<FirstStartPlacement> first =
      screen ? std::optional(FirstStartPlacementIn(screen->availableGeometry(), sizeHint()))
             : std::nullopt;
  PaneSizes paneDefaults;
  if (first) paneDefaults.msgPaneC = first->column;
  const AppSettings settings = ReadSettings(file, paneDefaults);
  ApplySettings(settings, first ? &first->window : nullptr);
  // Must follow ApplySettings, which sets the m_bAutoload that AutoloadLastFile tests.
  if (atStart) AutoloadLastFile(settings.lastFile);
}

void CMainFrame::ApplySettings(const AppSettings& settings, const QRect* firstWindow) {
  FillLists(settings);
  m_wndOptionBar->Check(IDC_DEEP_SEARCH)->setChecked(settings.recurse);
  m_wndOptionBar->Check(IDC_CHECK_CASE)->setChecked(settings.checkCase);
  m_wndOptionBar->Check(IDC_WHOLE_WORDS)->setChecked(settings.wholeWord);
  m_wndOptionBar->Check(IDC_REGEXP)->setChecked(settings.regExp);
  m_display = settings.display;
  m_paneSizes = settings.panes;
  // Until the window has been shown the sizes only wait in m_paneSizes, where CurrentPaneSizes
  // also finds them.
  if (m_bShown) ApplyPaneSizes();
  // The viewer is given the address of the font inside m_display, so m_display has to be assigned
  // first.
  m_pView->SetViewFont(&m_display.font);
  m_wndOptionDock->setVisible(settings.showOptions);
  m_bAutoload = settings.autoload;
  m_bShowFirstHit = settings.showFirstHit;
  // A saved window wins over the first-start rectangle; with neither, the default WindowEdges are
  // used.
  if (!settings.window && firstWindow) {
    setGeometry(*firstWindow);
  } else {
    PlaceWindow(settings.window.value_or(WindowEdges{}));
  }
  if (!m_szCurrentFile.empty() && m_bAutoload) DisplayFile(m_szCurrentFile, 0, false);
}

void CMainFrame::FillLists(const AppSettings& settings) {
  for (const auto& list : kListFields) m_wndOptionBar->Combo(list.field)->clear();
  for (const auto& list : kListFields) {
    QComboBox* combo = m_wndOptionBar->Combo(list.field);
    for (const std::string& entry : settings.*list.entries) {
      combo->addItem(FieldText(list.field, entry));
    }
  }
  for (const auto& list : kListFields) {
    QComboBox* combo = m_wndOptionBar->Combo(list.field);
    // Entry 0 is the one promoted last, since PromoteEntry inserts at the front.
    if (combo->count() > 0) combo->setCurrentIndex(0);
  }
  // This replaces only the text in the field; the saved paths remain in its list.
  m_wndOptionBar->Combo(IDC_PATHS)->setEditText(CurrentPathField(m_szCurrentPath));
  // If the extensions were counted, even an empty list is respected and the field stays empty.
  if (!settings.extensionsCounted) {
    m_wndOptionBar->Combo(IDC_EXTENSIONS)->setEditText(QStringLiteral(".*"));
  }
  // Filled in after the paths field is set, so on a first load CurrentPathField is given the empty
  // path.
  if (m_szCurrentPath.empty()) m_szCurrentPath = WorkingDirectory();
}

void CMainFrame::AutoloadLastFile(const std::string& last) {
  if (!m_bAutoload) return;
  // Only a regular file: a pipe or a device put there would block the start.
  std::error_code ec;
  // With the error code, a file that cannot be examined counts as not regular instead of throwing.
  if (last.empty() || !std::filesystem::is_regular_file(last, ec)) return;
  DisplayFile(last, 0, false);
}

void CMainFrame::PlaceWindow(const WindowEdges& edges) {
  QRect wanted(edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top);
  // Edges given in the wrong order leave no window to see.
  if (wanted.width() <= 0 || wanted.height() <= 0) {
    const WindowEdges fallback;
    // Only the size is replaced; the given left and top stay.
    wanted.setSize({fallback.right - fallback.left, fallback.bottom - fallback.top});
  }
  // A placement saved on a screen that is gone, or at another scale, would
  // put the window out of reach.
  setGeometry(wanted);
  KeepWholeOnScreen();
}

void CMainFrame::SaveSettings() {
  ProfileFile file(DefaultProfilePath());
  if (!file.Load()) return;  // what could not be read is never written over
  WriteSettings(GatherSettings(), file);
  file.Save();
}

AppSettings CMainFrame::GatherSettings() const {
  AppSettings settings;
  for (const auto& list : kListFields) {
    const QComboBox* combo = m_wndOptionBar->Combo(list.field);
    for (int n = 0; n < combo->count(); ++n) {
      (settings.*list.entries).push_back(FieldBytes(list.field, combo->itemText(n)));
    }
  }
  settings.currentPath = m_szCurrentPath;
  settings.recurse = m_wndOptionBar->Check(IDC_DEEP_SEARCH)->isChecked();
  settings.checkCase = m_wndOptionBar->Check(IDC_CHECK_CASE)->isChecked();
  settings.wholeWord = m_wndOptionBar->Check(IDC_WHOLE_WORDS)->isChecked();
  settings.regExp = m_wndOptionBar->Check(IDC_REGEXP)->isChecked();
  settings.display = m_display;
  settings.lastFile = m_szCurrentFile;
  settings.panes = CurrentPaneSizes();
  // isHidden tells whether the dock itself was hidden. isVisible would also be false while the
  // frame is not shown, and the bar would be saved as switched off.
  settings.showOptions = !m_wndOptionDock->isHidden();
  settings.autoload = m_bAutoload;
  settings.showFirstHit = m_bShowFirstHit;
  // While the window is minimized, settings.window stays unset.
  if (!isMinimized()) {
    const QRect r = geometry();
    // QRect::right() is left + width - 1, so the edges are computed: left 100 and width 800 save
    // 900, and PlaceWindow gets 900 - 100 = 800 back. With right() the window would shrink by a
    // pixel at each save and load.
    settings.window = WindowEdges{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  return settings;
}

CMainFrame::PaneSizes CMainFrame::CurrentPaneSizes() const {
  // Splitters not yet shown have no sizes of the user's, so the loaded ones are handed back and
  // saving early does not lose them.
  if (!m_bShown) return m_paneSizes;
  QList<int> main = m_wndSplitMain->sizes(), left = m_wndSplitLeft->sizes(),
             lists = m_wndSplitLists->sizes();
  // QList::value gives 0 for a pane that is not there.
  return {main.value(1), main.value(0), left.value(0), lists.value(1), lists.value(0)};
}

void CMainFrame::OnResetSearchData() {
  ProfileFile file(DefaultProfilePath());
  // A file that cannot be loaded is not written; the reload below still runs.
  if (file.Load()) {
    ResetSearchData(file);
    file.Save();
  }
  if (!m_wndOptionDock->isHidden()) m_wndOptionDock->hide();
  LoadSettings();
  // The reload may have changed the extensions field, on which the directory list depends.
  RefreshDirList();
}

}  // namespace pellora
