/*
 * Holds the program's commands as constant tables and answers lookups on them. The command number
 * is the key that joins them: a menu item, a key or a toolbar button carries just the number, and
 * the prompt and the busy rule are found through it in the command table. The tables are built on
 * first use and never change afterwards. The text helpers turn a menu item's raw text into a
 * button's name and tip, so a label is written once, in the menu.
 */
#include "panes/command_table.h"

#include <algorithm>

#include "commands/command_ids.h"

namespace pellora {

using namespace cmd;

namespace {
// Commands that run long or change the document hold the busy flag; those
// that would show another file or act on the document only test it.
constexpr BusyRule kNone = BusyRule::kNone;
// These short names keep the table's rows compact; they are the enumerators of the same names.
constexpr BusyRule kTests = BusyRule::kTests;
constexpr BusyRule kHolds = BusyRule::kHolds;
}  // namespace

// The rows are in no order a lookup may rely on, so FindCommand scans them. A number should have
// one row: with two, the scan would stop at the first and the second would have no effect on
// prompt or rule. As a function-local static the table is built at the first call, once even if
// threads race for it, and no other file's static initialisation can see it half built.
const std::vector<CommandInfo>& Commands() {
  static const std::vector<CommandInfo> table = {
      {ID_FILE_OPEN, "ID_FILE_OPEN", "Open an existing document", kTests},
      {ID_SAVE_SELECTION_AS, "ID_SAVE_SELECTION_AS", "Save current selection to a new file name",
       kHolds},
      {ID_CLOSE_FILE, "ID_CLOSE_FILE", "Close the open file", kTests},
      {ID_TRANSLATE_FILE, "ID_TRANSLATE_FILE", "Rewrite a file while changing selected characters",
       kHolds},
      {ID_CHANGE_DIRECTORY, "ID_CHANGE_DIRECTORY", "Change drive/directory", kTests},
      {ID_FILE_PRINT, "ID_FILE_PRINT", "Print the active document", kTests},
      {ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", "Display full pages", kTests},
      {ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", "Change the printer and printing options",
       kNone},
      {ID_PRINT_SEARCH_LIST, "ID_PRINT_SEARCH_LIST", "Print the list of files in the Search pane",
       kTests},
      {ID_CONFIGURE, "ID_CONFIGURE", "Configure options....", kNone},
      {ID_RESET_SEARCH_DATA, "ID_RESET_SEARCH_DATA", "Reset search criteria history", kTests},
      {ID_FILE_DELETE, "ID_FILE_DELETE", "Deletes current file", kTests},
      {ID_APP_EXIT, "ID_APP_EXIT", "Quit the application; prompts to save documents", kNone},
      {ID_EDIT_CUT, "ID_EDIT_CUT", "Cut the selection and put it on the Clipboard", kTests},
      {ID_EDIT_COPY, "ID_EDIT_COPY", "Copy the selection and put it on the Clipboard", kNone},
      {ID_EDIT_APPEND, "ID_EDIT_APPEND", "Append selection to clipboard", kHolds},
      {ID_EDIT_PASTE, "ID_EDIT_PASTE", "Insert Clipboard contents", kHolds},
      {ID_EDIT_CLEAR, "ID_EDIT_CLEAR", "Erase the selection", kTests},
      {ID_CLEAR_CLIPBOARD, "ID_CLEAR_CLIPBOARD", "Empty clipboard", kNone},
      {ID_FIND_FIRST, "ID_FIND_FIRST", "Find first line which matches search text", kHolds},
      {ID_FIND_NEXT, "ID_FIND_NEXT", "Find next line which matches search text", kHolds},
      {ID_GOTO_SELECTION, "ID_GOTO_SELECTION", "Goto current selection", kNone},
      {ID_EDIT_REPLACE, "ID_EDIT_REPLACE", "Replace specific text with different text", kNone},
      {ID_FIND_DELETE, "ID_FIND_DELETE", "Find & delete all matching records", kHolds},
      {ID_COLUMN_REPLACE, "ID_COLUMN_REPLACE", "Replace string at column x with a new one", kHolds},
      {ID_SET_RECORD_LENGTH, "ID_SET_RECORD_LENGTH", "Pad/Truncate Record Length as needed",
       kTests},
      {ID_SEARCH_PATHS, "ID_SEARCH_PATHS", "Search all specified paths", kHolds},
      {ID_HISTORY_LIST, "ID_HISTORY_LIST", "Display recent file history", kTests},
      {ID_SEARCH_CURRENT_DIR, "ID_SEARCH_CURRENT_DIR", "Searches directory of the current file",
       kHolds},
      {ID_PREVIOUS_FILE, "ID_PREVIOUS_FILE", "Display Previous File", kTests},
      {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", "Show or hide the toolbar", kNone},
      {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", "Show or hide the status bar", kNone},
      {ID_VIEW_LINE_NUMBERS, "ID_VIEW_LINE_NUMBERS", "Toggle line numbers on/off", kNone},
      {ID_VIEW_OPTIONS, "ID_VIEW_OPTIONS", "Show or hide the options bar", kNone},
      {ID_VIEW_SHOW_FIRST_HIT, "ID_VIEW_SHOW_FIRST_HIT",
       "Open a found file at its first hit of the search", kNone},
      {ID_VIEW_FONT, "ID_VIEW_FONT", "Changes font used to display file", kNone},
      {ID_VIEW_RULER, "ID_VIEW_RULER", "Display a floating ruler", kNone},
      {ID_HELP_INDEX, "ID_HELP_INDEX", "Help on Pellora", kNone},
      {ID_APP_ABOUT, "ID_APP_ABOUT", "Display program information, version number and copyright",
       kNone},
      {ID_NEXT_PANE, "ID_NEXT_PANE", "Switch to the next window pane", kNone},
      {ID_PREV_PANE, "ID_PREV_PANE", "Switch back to the previous window pane", kNone},
      {ID_FILE_NEW, "ID_FILE_NEW", "Create a new document", kNone},
      {ID_EDIT_UNDO, "ID_EDIT_UNDO", "Undo the last action", kNone},
      {ID_FILE_SAVE, "ID_FILE_SAVE", "Save the active document", kNone},
  };
  return table;
}

// Scans the table from the front, which is cheap for a few dozen rows. The pointer leads into the
// static table, so it stays good for the rest of the run and must not be freed. A number without a
// row, the separators' 0 for instance, gives nullptr, which callers have to test.
const CommandInfo* FindCommand(int id) {
  const auto& table = Commands();
  auto it =
      std::find_if(table.begin(), table.end(), [id](const CommandInfo& c) { return c.id == id; });
  return it == table.end() ? nullptr : &*it;
}

// An unknown number gives a null QString, which also counts as empty. Prompts are read as Latin-1,
// so a UTF-8 literal with characters beyond ASCII would show wrongly.
QString CommandPrompt(int id) {
  const CommandInfo* info = FindCommand(id);
  return info ? QString::fromLatin1(info->prompt) : QString();
}

// Works in three steps: cut at the first tab, drop the markers, then strip the dots at the end
// however many there are. "Translate a file...." becomes "Translate a file", and "&Open..."
// becomes "Open". The tab must go first, or the dots would not stand at the end of a text that
// also shows a key.
QString CommandName(const QString& menuText) {
  QString name = menuText.section(QLatin1Char('\t'), 0, 0);
  // Takes out each ampersand, so a doubled one, which Qt menus show as a literal "&", would vanish
  // from the name too.
  name.remove(QLatin1Char('&'));
  while (name.endsWith(QLatin1Char('.'))) name.chop(1);
  return name;
}

// Section 1 onwards is what follows the first tab, and is empty when there is no tab.
// "Cu&t\tShft+Del" gives "Cut (Shft+Del)", while "&Font" gives plain "Font". The key is copied as
// the menu spells it, not taken from Accelerators().
QString CommandTip(const QString& menuText) {
  const QString key = menuText.section(QLatin1Char('\t'), 1);
  const QString name = CommandName(menuText);
  return key.isEmpty() ? name : name + QStringLiteral(" (") + key + QLatin1Char(')');
}

// An unknown number and a row marked kNone give the same answer, so a caller cannot tell them
// apart. A new command that runs long or changes the document therefore needs its own row, or it
// is treated as one that ignores the busy flag.
BusyRule CommandBusyRule(int id) {
  const CommandInfo* info = FindCommand(id);
  return info ? info->busy : BusyRule::kNone;
}

// Popups and items stand in the order they are shown. A separator has a null text as well as id 0,
// so test the id before handing the text to CommandName or CommandTip. The part after a tab is
// only display text: the key itself works through Accelerators(), and a changed key has to be
// changed in both places.
const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu = {
      {"&File",
       {{ID_FILE_OPEN, "&Open..."},
        {ID_SAVE_SELECTION_AS, "&Save As..."},
        {ID_CLOSE_FILE, "Close File"},
        {0, nullptr},
        {ID_TRANSLATE_FILE, "Translate a file...."},
        {0, nullptr},
        {ID_CHANGE_DIRECTORY, "Change &Directory", true},
        {0, nullptr},
        {ID_FILE_PRINT, "&Print...\tCtrl+P"},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
        {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
        {ID_PRINT_SEARCH_LIST, "Print Search List..."},
        {0, nullptr},
        {ID_CONFIGURE, "Configure..."},
        {ID_RESET_SEARCH_DATA, "Reset Search Data"},
        {0, nullptr},
        {ID_FILE_DELETE, "&Delete"},
        {0, nullptr},
        {ID_APP_EXIT, "E&xit"}}},
      {"&Edit",
       {{ID_EDIT_CUT, "Cu&t\tShft+Del"},
        {ID_EDIT_COPY, "&Copy\tCtrl+C"},
        {ID_EDIT_APPEND, "&Append\tCtrl+A"},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
        {ID_EDIT_CLEAR, "&Delete\tCtrl+D"},
        {ID_CLEAR_CLIPBOARD, "Clea&r Clipbrd\tCtrl+R"},
        {0, nullptr},
        {ID_FIND_FIRST, "&Find First\tShift-F3"},
        {ID_FIND_NEXT, "Find &Next\tF3"},
        {ID_GOTO_SELECTION, "&Goto Selection\tCtrl+F3"},
        {0, nullptr},
        {ID_EDIT_REPLACE, "Find/&Replace...\tCtrl+F"},
        {ID_FIND_DELETE, "F&ind/Delete...\tCtrl+I"},
        {ID_COLUMN_REPLACE, "Find/Replace Colunm...\tCtrl+M"},
        {ID_SET_RECORD_LENGTH, "&Set Record Length...\tCtrl+L"}}},
      {"&Search",
       {{ID_SEARCH_PATHS, "&Specified Directory(s)\tShift-F9"},
        {0, nullptr},
        {ID_HISTORY_LIST, "&History List"}}},
      {"&View",
       {{ID_VIEW_TOOLBAR, "&Toolbar"},
        {ID_VIEW_STATUS_BAR, "&Status Bar"},
        {ID_VIEW_LINE_NUMBERS, "&Line Numbers"},
        {ID_VIEW_OPTIONS, "&Options"},
        {ID_VIEW_SHOW_FIRST_HIT, "Show First &Hit"},
        {0, nullptr},
        {ID_VIEW_FONT, "&Font"},
        {ID_VIEW_RULER, "&Ruler"}}},
      {"&Help", {{ID_HELP_INDEX, "&Index"}, {ID_APP_ABOUT, "&About Pellora..."}}},
  };
  return menu;
}

// One command may have several keys: Ctrl+X and Shift+Delete both cut, Ctrl+C and Ctrl+Insert both
// copy. A key combination, though, should appear only once, since it can stand for just one
// command. Some entries, such as Ctrl+Z or F6, belong to commands that have no item in MainMenu(),
// so the menu cannot serve as the full list of keys.
const std::vector<Accelerator>& Accelerators() {
  using K = QKeyCombination;
  static const std::vector<Accelerator> keys = {
      {K(Qt::ControlModifier, Qt::Key_A), ID_EDIT_APPEND},
      {K(Qt::ControlModifier, Qt::Key_C), ID_EDIT_COPY},
      {K(Qt::ControlModifier, Qt::Key_D), ID_EDIT_CLEAR},
      {K(Qt::ControlModifier, Qt::Key_F), ID_EDIT_REPLACE},
      {K(Qt::ControlModifier, Qt::Key_I), ID_FIND_DELETE},
      {K(Qt::ControlModifier, Qt::Key_L), ID_SET_RECORD_LENGTH},
      {K(Qt::ControlModifier, Qt::Key_M), ID_COLUMN_REPLACE},
      {K(Qt::ControlModifier, Qt::Key_N), ID_FILE_NEW},
      {K(Qt::ControlModifier, Qt::Key_O), ID_FILE_OPEN},
      {K(Qt::ControlModifier, Qt::Key_P), ID_FILE_PRINT},
      {K(Qt::ControlModifier, Qt::Key_R), ID_CLEAR_CLIPBOARD},
      {K(Qt::ControlModifier, Qt::Key_S), ID_FILE_SAVE},
      {K(Qt::ControlModifier, Qt::Key_V), ID_EDIT_PASTE},
      {K(Qt::AltModifier, Qt::Key_Backspace), ID_PREVIOUS_FILE},
      {K(Qt::ShiftModifier, Qt::Key_Delete), ID_EDIT_CUT},
      {K(Qt::NoModifier, Qt::Key_F3), ID_FIND_NEXT},
      {K(Qt::ControlModifier, Qt::Key_F3), ID_GOTO_SELECTION},
      {K(Qt::ShiftModifier, Qt::Key_F3), ID_FIND_FIRST},
      {K(Qt::NoModifier, Qt::Key_F6), ID_NEXT_PANE},
      {K(Qt::ShiftModifier, Qt::Key_F6), ID_PREV_PANE},
      {K(Qt::NoModifier, Qt::Key_F9), ID_SEARCH_CURRENT_DIR},
      {K(Qt::ShiftModifier, Qt::Key_F9), ID_SEARCH_PATHS},
      {K(Qt::ControlModifier, Qt::Key_Insert), ID_EDIT_COPY},
      {K(Qt::ShiftModifier, Qt::Key_Insert), ID_EDIT_PASTE},
      {K(Qt::ControlModifier, Qt::Key_X), ID_EDIT_CUT},
      {K(Qt::ControlModifier, Qt::Key_Z), ID_EDIT_UNDO},
  };
  return keys;
}

// The order here also fixes which image a button gets, because ToolbarImageIndex counts along this
// list. Inserting or moving a button means changing the image strip in the same way; separators
// can be added freely.
const std::vector<int>& ToolbarButtons() {
  static const std::vector<int> buttons = {
      ID_FILE_OPEN,
      ID_CHANGE_DIRECTORY,
      ID_FILE_PRINT_PREVIEW,
      ID_FILE_DELETE,
      0,
      ID_EDIT_CUT,
      ID_EDIT_COPY,
      ID_EDIT_APPEND,
      ID_EDIT_PASTE,
      0,
      ID_FIND_NEXT,
      ID_SEARCH_PATHS,
      ID_HISTORY_LIST,
      0,
      ID_VIEW_OPTIONS,
      ID_VIEW_LINE_NUMBERS,
      ID_VIEW_RULER,
      ID_VIEW_FONT,
      0,
      ID_HELP_INDEX,
  };
  return buttons;
}

// Counts the buttons in front of the wanted one. ID_EDIT_CUT is the sixth entry, but one of the
// five before it is a separator, so its image is 4.
int ToolbarImageIndex(int id) {
  int image = 0;
  for (int button : ToolbarButtons()) {
    // Separators take no image, so they must not advance the count. Skipping them before the
    // comparison also makes an id of 0 end in -1 instead of matching a separator.
    if (button == 0) continue;
    if (button == id) return image;
    ++image;
  }
  return -1;
}

QString IndicatorSizingText() {
  return QString(108, QLatin1Char(' '));
}

}  // namespace pellora
