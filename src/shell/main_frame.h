#pragma once

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/ruler_dlg.h"
#include "document/file_buf.h"
#include "match/match_options.h"
#include "platform/busy_gate.h"
#include "platform/log_font.h"
#include "platform/qt/command_target.h"
#include "platform/qt/desktop.h"
#include "platform/qt/notify_target.h"
#include "platform/services.h"
#include "search/file_history.h"
#include "settings/app_settings.h"
#include "shell/search_host.h"

class QSplitter;
class QTimer;
class QToolBar;

namespace pellora {

class CFileView;
class CSearchingDlg;
class SearchController;
class CListWnd;
class DirListReader;
class CStatWnd;
class CStsMtr;
class COptionBar;
class CommandUi;
class CHelpWindow;
class ProfileFile;
class ResultActions;
class ResultTips;

// How the frame asks the user for a file to open or save to; tests put their own in.
class IFileChooser {
 public:
  virtual ~IFileChooser() = default;
  // The chosen path, or empty when the user cancels.
  virtual QString ChooseFileToOpen(QWidget* parent) = 0;
  // The chosen path, an existing file's overwriting agreed; empty when the user cancels.
  virtual QString ChooseFileToSave(QWidget* parent) = 0;
  // As ChooseFileToSave, the dialog starting at start: a file name offered
  // in its folder, or a folder.
  virtual QString ChooseFileToSaveFrom(QWidget* parent, const QString& /*start*/) {
    return ChooseFileToSave(parent);
  }
  // A file to translate from, or with output one to translate into, under the title.
  virtual QString ChooseTranslationFile(QWidget* parent, const QString& /*title*/, bool output) {
    return output ? ChooseFileToSave(parent) : ChooseFileToOpen(parent);
  }
};

// How the frame asks the user for a font; tests put their own in.
class IFontChooser {
 public:
  virtual ~IFontChooser() = default;
  // The font chosen, starting at initial; nothing when the user cancels.
  virtual std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent) = 0;
};

// The program's one top-level window: the bars, the split panes, and the
// shared state (current file and path, display settings and font, the busy
// flag that serialises long commands).
class CMainFrame : public QMainWindow,
                   public CommandTarget,
                   public INotifyTarget,
                   public IBusyGate,
                   private ISearchHost {
  Q_OBJECT

 public:
  using PaneSizes = pellora::PaneSizes;

  CMainFrame();
  ~CMainFrame() override;

  // Builds the panes and bars, reads the settings file; false when a part
  // of the window could not be made.
  bool OnCreate();

  // ---- commands and routing ----
  // Runs a command as a menu item, key or button would: through the router,
  // only when it is enabled and its busy rule lets it. False when nothing ran.
  // The On handlers below do the work alone, without the rule.
  bool ExecuteCommand(int id);
  CmdUI QueryCommand(int id) const;
  void UpdateCommandUi();
  // One UpdateCommandUi at the event loop's next turn, however often asked before it.
  void PostCommandUiUpdate();
  // The slow refresh that catches what no notification tells, for tests to stop.
  QTimer* CommandUiTimer() const { return m_pUiTimer; }
  void OnNotify(int id, int code) override;

  // ---- files ----
  // Shows path from line, first recording the file left when remember is
  // set; holds the busy flag, so it does nothing while another command holds
  // it. False when it did nothing: busy, or the user kept an edited document.
  bool DisplayFile(const std::string& path, LineIndex line, bool remember);
  void OnFileOpen();
  // Open's work for a file already chosen: shows it and makes its directory
  // the working directory and the current path. False when it was not shown.
  bool OpenChosenFile(const std::string& path);

  // ---- the desktop: command line and drops (main_frame_desktop.cpp) ----
  // A file given at start-up is opened as Open would, a directory made
  // current as Change Directory would; anything else is told to the user.
  void OpenStartupPath(const std::string& path);
  // A file dropped on the viewer: opened as Open would, once the drop is over.
  void OpenDroppedFile(const std::string& path);
  // A folder dropped on the paths field, added to its text as one more item;
  // false, with a beep, when the field could not hold it as one.
  bool AddSearchPath(const std::string& folder);

  // ---- saving, closing and deleting (main_frame_file.cpp) ----
  void OnSaveSelectionAs();
  void OnCloseFile();
  void OnFileDelete();

  // ---- dialogs of the frame (main_frame_dialogs.cpp) ----
  void OnChangeDirectory();
  void OnConfigure();
  // True when the viewer's document may go: it holds no edit, or the user
  // saved the edits or said to discard them.
  bool MayDiscardDocument();

  // ---- options bar (main_frame_options.cpp) ----
  // The field's text cut to maxCount - 1 bytes (never inside a character);
  // empty when the field is empty.
  std::string GetOptionText(int id, std::size_t maxCount) const;
  bool IsOptionChecked(int id) const;
  // The search text with Check Case, Whole Words and Regular Expression.
  MatchOptions OptionMatch() const;
  void SetOptionCheck(int id, bool state);
  void PromoteEntry(int id, const QString& text);
  void OnOptionEnter();
  void OnViewPickedWord();
  void OnExtEditUpdate();
  void OnExtSelEndOk(int index);

  // ---- the two lists (main_frame_options.cpp) ----
  // Lists the current directory by the extension field off the GUI thread.
  void RefreshDirList();
  bool IsListingDirectory() const;
  void OnDirSelChange();
  // Shows the picked result; with Show First Hit on, at the first hit of the
  // search that listed it.
  void OnResultSelChange();

  // ---- history (main_frame_history.cpp) ----
  void OnPreviousFile();
  void OnHistoryList();

  // ---- multi-file search (main_frame_search.cpp) ----
  void OnSearchCurrentDir();
  void OnSearchPaths();
  void OnSearchCancelled();
  bool IsSearching() const;
  CSearchingDlg* SearchDialog() const;
  // The search's worker threads, for tests and benchmarks; 0 is one per core.
  void SetSearchThreads(int threads);
  // The text and switches of the search that filled the results list.
  const std::optional<MatchOptions>& LastSearch() const;

  // ---- settings file ----
  // At start the file open at the last exit is shown too, with Autoload set.
  void LoadSettings(bool atStart = false);
  void SaveSettings();
  static LogFont LoadFontSettings(const ProfileFile& file, const char* section);
  static void SaveFontSettings(const LogFont& font, ProfileFile& file, const char* section);
  void OnResetSearchData();

  // ---- find and clipboard commands (main_frame_edit.cpp) ----
  void OnFindFirst();
  void OnFindNext();
  void OnEditCut();
  void OnEditCopy();
  void OnEditAppend();
  void OnEditPaste();
  void OnEditClear();
  void OnClearClipboard();
  void OnEditReplace();

  // ---- record commands (main_frame_records.cpp) ----
  void OnFindDelete();
  void OnColumnReplace();

  // ---- printing the results list (main_frame_print.cpp) ----
  // The results to the clipboard, one line each, then previewed as the
  // document "SrchList".
  void OnPrintSearchList();

  // ---- file translation (main_frame_translate.cpp) ----
  void OnTranslateFile();

  // ---- view commands ----
  void OnViewLineNumbers();
  void OnViewShowFirstHit() { m_bShowFirstHit = !m_bShowFirstHit; }
  void OnViewOptions();
  void OnViewFont();
  // Opens the floating ruler; does nothing while one is open.
  void OnViewRuler();
  void OnRulerClosed();
  void OnHelpIndex();
  void OnNextPane(bool forward);

  // ---- parts, for the application and tests ----
  CFileView* View() const { return m_pView; }
  CListWnd* DirList() const { return m_pDirList; }
  CListWnd* ResultList() const { return m_pResultList; }
  CStatWnd* PathWnd() const { return m_pPathWnd; }
  CStsMtr* StatusMeter() const { return m_wndStatusBar; }
  COptionBar* OptionBar() const { return m_wndOptionBar; }
  QToolBar* ToolBar() const { return m_wndToolBar; }
  QToolBar* OptionBarDock() const { return m_wndOptionDock; }
  CommandUi* Commands() const { return m_commands.get(); }
  QSplitter* SplitMain() const { return m_wndSplitMain; }
  QSplitter* SplitLeft() const { return m_wndSplitLeft; }
  QSplitter* SplitLists() const { return m_wndSplitLists; }
  CRulerDlg* Ruler() const { return m_pRuler; }
  bool IsBusy() const override { return m_bBusy; }
  bool TryHold() override;
  void Release() override;
  const std::deque<CHistory>& History() const { return m_History.Entries(); }
  const std::string& CurrentFile() const { return m_szCurrentFile; }
  const std::string& CurrentPath() const { return m_szCurrentPath; }
  const DisplaySettings& Display() const { return m_display; }
  const LogFont& GetLogFont() const { return m_display.font; }
  bool LineNumbersOn() const { return m_display.lineNumbers; }
  int TabSize() const { return m_display.tabSize; }
  float LeftMargin() const { return m_display.leftMargin; }
  bool HeaderOn() const { return m_display.header; }
  bool MultitaskOn() const { return m_display.multitask; }
  int LineWrapCol() const { return m_display.lineWrapCol; }
  bool AutoloadOn() const { return m_bAutoload; }
  bool ShowFirstHitOn() const { return m_bShowFirstHit; }
  ResultActions* ResultMenu() const { return m_pResultActions; }
  ResultTips* ResultTipsOfList() const { return m_pResultTips; }
  // What the results' menu hands files to; tests put in one that records.
  void SetDesktop(IDesktop* desktop);
  QString IndicatorText() const;
  // The sizes the splitters are given; the last pane of each takes the rest.
  const PaneSizes& IdealPaneSizes() const { return m_paneSizes; }
  PaneSizes CurrentPaneSizes() const;
  void SetFileChooser(IFileChooser* chooser) { m_pChooser = chooser; }
  void SetFontChooser(IFontChooser* chooser) { m_pFontChooser = chooser; }
  // What the frame, the viewer and its documents ask of the user interface;
  // until the application gives them, the status bar and do-nothing defaults.
  void SetServices(const Services& services);
  const Services& GetServices() const { return m_services; }
  // The application routes the commands it handles after the frame's.
  void SetAppTarget(const CommandTarget* app);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool OnCreateClient();
  bool CreateBars();
  // DisplayFile's work, for a command that already holds the busy flag.
  bool ShowFile(const std::string& path, LineIndex line, bool remember);
  // The display settings the viewer draws with, from the frame's.
  void PassViewOptions();
  void RegisterCommands();
  // The settings read, on the widgets; the window goes to firstWindow when
  // the file holds no placement and a screen gave one.
  void ApplySettings(const AppSettings& settings, const QRect* firstWindow);
  void FillLists(const AppSettings& settings);
  // What SaveSettings writes, from the widgets.
  AppSettings GatherSettings() const;
  // With Autoload set, shows last (the file open at the last exit) from
  // line 0, when it is still there.
  void AutoloadLastFile(const std::string& last);
  void RegisterEnablingRules();
  // Connects the notifications of what the enabling rules read to PostCommandUiUpdate.
  void WatchCommandState();
  void RegisterHistoryCommands();
  void RegisterFileCommands();
  // Asks for a file, the dialog starting at start, and saves there the
  // selection or, with whole, the whole document; false when nothing was saved.
  bool SaveToChosenFile(bool whole, const std::string& start);
  bool SaveTo(const std::string& name, bool whole);
  // The caption: the program, the viewer's name for its document, and a
  // star while the document holds edits that were not saved.
  void UpdateCaption();
  void RegisterSearchCommands();
  void RegisterEditCommands();
  void RegisterDialogCommands();
  void RegisterRecordCommands();
  void RegisterTranslateCommands();
  void RegisterPrintCommands();
  QString ChooseTranslationFile(QWidget* parent, const QString& title, bool output);
  // Decodes the table, translates in to out and tells how it went.
  TranslateStatus RunTranslation(const std::string& in, const std::string& out,
                                 std::vector<TransEntry> table);
  bool BeginFind(MatchOptions* match);
  // What the search reads and tells through the frame (main_frame_search.cpp).
  std::string SearchField(int id, std::size_t maxCount) const override;
  QCheckBox* SearchBox(int id) const override;
  CListBox* SearchResults() const override;
  void TellSearchStatus(const QString& text) override;
  std::string ShownFile() const override;
  std::string WorkingDir() const override;
  QWidget* SearchDialogParent() override;
  INotifyTarget* SearchDialogOwner() override;
  void SearchStateChanged() override;
  IPrompts& SearchPrompts() override;
  void ApplyPaneSizes();
  // The path pane's least height in its font; 0 once the user has closed it.
  int PathPaneLeast() const;
  void PlaceWindow(const WindowEdges& edges);
  // Moves and shrinks the window, its frame and its least size counted, onto
  // the screen that shows most of it.
  void KeepWholeOnScreen();
  void ShowCurrentPath();
  // Makes the working directory the current path, in the paths field, the
  // path pane and the directory list.
  void AdoptWorkingDirectory();
  void AcceptDrops();
  void AfterBusy();
  std::string WorkingDirectory() const;

  CStsMtr* m_wndStatusBar = nullptr;
  QToolBar* m_wndToolBar = nullptr;
  QToolBar* m_wndOptionDock = nullptr;
  COptionBar* m_wndOptionBar = nullptr;
  CListWnd* m_pDirList = nullptr;
  DirListReader* m_pDirReader = nullptr;
  CListWnd* m_pResultList = nullptr;
  CFileView* m_pView = nullptr;
  CStatWnd* m_pPathWnd = nullptr;
  QSplitter* m_wndSplitMain = nullptr;
  QSplitter* m_wndSplitLists = nullptr;
  QSplitter* m_wndSplitLeft = nullptr;
  std::string m_szCurrentFile;
  QString m_strViewTitle;
  FileHistory m_History;
  std::string m_szCurrentPath;
  // What the window shows with until the settings file is read.
  DisplaySettings m_display{
      .lineNumbers = true, .tabSize = 2, .leftMargin = 0.5f, .header = true, .multitask = true};
  bool m_bBusy = false;
  bool m_bAutoload = false;
  bool m_bShowFirstHit = true;

  Services m_services = DefaultServices();
  PaneSizes m_paneSizes;
  bool m_bCloseHeld = false;
  bool m_bShown = false;
  std::unique_ptr<CommandUi> m_commands;
  CommandRouter m_router;
  const CommandTarget* m_pApp = nullptr;
  IFileChooser* m_pChooser = nullptr;
  IFontChooser* m_pFontChooser = nullptr;
  QtDesktop m_desktop;
  ResultActions* m_pResultActions = nullptr;
  ResultTips* m_pResultTips = nullptr;
  QPointer<CHelpWindow> m_pHelp;
  // Set while the ruler is open: cleared when it says it goes, not when deleted.
  QPointer<CRulerDlg> m_pRuler;

  std::unique_ptr<SearchController> m_search;
  // An update of the commands' states is queued and not yet run.
  bool m_bUiUpdatePosted = false;
  QTimer* m_pUiTimer = nullptr;
};

}  // namespace pellora
