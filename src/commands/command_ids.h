#pragma once

namespace pellora::cmd {

// The program's command numbers. Menus, keys, toolbar buttons and the panes'
// notifications all carry these.
enum Id : int {
  // File
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_PREVIEW = 57608,
  ID_SAVE_SELECTION_AS = 32785,
  ID_CLOSE_FILE = 32780,
  ID_TRANSLATE_FILE = 32792,
  ID_CHANGE_DIRECTORY = 32784,
  ID_PRINT_SEARCH_LIST = 32790,
  ID_CONFIGURE = 111,
  ID_RESET_SEARCH_DATA = 32779,
  ID_FILE_DELETE = 32775,
  ID_APP_EXIT = 57665,
  // Edit
  ID_EDIT_CLEAR = 57632,
  ID_EDIT_COPY = 57634,
  ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637,
  ID_EDIT_REPLACE = 57641,
  ID_EDIT_UNDO = 57643,
  ID_EDIT_APPEND = 32782,
  ID_CLEAR_CLIPBOARD = 32783,
  ID_FIND_FIRST = 32771,
  ID_FIND_NEXT = 32772,
  ID_GOTO_SELECTION = 32781,
  ID_FIND_DELETE = 32787,
  ID_COLUMN_REPLACE = 32788,
  ID_SET_RECORD_LENGTH = 32786,
  // Search
  ID_SEARCH_CURRENT_DIR = 32769,
  ID_SEARCH_PATHS = 32770,
  ID_PREVIOUS_FILE = 32777,
  ID_HISTORY_LIST = 32778,
  // View
  ID_VIEW_TOOLBAR = 59392,
  ID_VIEW_STATUS_BAR = 59393,
  ID_VIEW_LINE_NUMBERS = 120,
  ID_VIEW_OPTIONS = 32776,
  ID_VIEW_FONT = 32774,
  ID_VIEW_RULER = 32789,
  ID_VIEW_SHOW_FIRST_HIT = 32801,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  // Help
  ID_HELP_INDEX = 57666,
  ID_APP_ABOUT = 57664,
  // Status bar
  ID_SEPARATOR = 0,
  ID_INDICATOR_POSITION = 3,
};

// Controls and panes that report to the main frame.
enum Control : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDC_SEARCH_TEXT = 102,
  IDC_PATHS = 103,
  IDC_CHECK_CASE = 104,
  IDC_WHOLE_WORDS = 105,
  IDC_EXTENSIONS = 106,
  IDC_DEEP_SEARCH = 107,
  IDC_REGEXP = 108,
  IDC_DIR_LIST = 1100,
  IDC_RESULT_LIST = 1102,
  IDC_FILE_VIEW = 1103,
  IDC_SEARCH_DLG = 1104,
};

// Notification codes. A code means something only with the number of the
// pane that sends it: 100 is a word picked in the viewer (1103) and a search
// cancelled in the progress dialog (1104).
enum Notify : int {
  kSelChange = 1,
  kDblClk = 2,
  kWordPicked = 100,
  kSearchCancelled = 100,
};

}  // namespace pellora::cmd
