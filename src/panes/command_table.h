#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

#include "platform/busy_gate.h"

namespace pellora {

// One command of the program: its number, symbol, status-bar prompt and what
// it does with the busy flag, whichever window handles it.
struct CommandInfo {
  int id;
  const char* symbol;
  const char* prompt;
  BusyRule busy;
};

// A menu item; id 0 is a separator. The text holds "&" mnemonics and, after
// a tab, the key shown at the right.
struct MenuItem {
  int id;
  const char* text;
  bool inactive = false;  // greyed in the template; the enabling rules decide at run time
};

struct MenuPopup {
  const char* title;
  std::vector<MenuItem> items;
};

struct Accelerator {
  QKeyCombination key;
  int id;
};

// The command table as data: the menu, the keys, the toolbar and the prompts
// are all built from here.
const std::vector<CommandInfo>& Commands();
const CommandInfo* FindCommand(int id);
const std::vector<MenuPopup>& MainMenu();
const std::vector<Accelerator>& Accelerators();
// Command numbers of the toolbar's entries in order; 0 is a separator.
const std::vector<int>& ToolbarButtons();
// The index of the button's image in the toolbar strip, or -1.
int ToolbarImageIndex(int id);
// The status-bar prompt of a command; empty when it has none.
QString CommandPrompt(int id);
// A menu item's text as a name, for a button and for assistive tools: no
// mnemonic marker, no key after the tab and no trailing dots ("Find &Next\tF3"
// is "Find Next").
QString CommandName(const QString& menuText);
// The tip of a button with that menu text: its name, then its key in
// brackets when the text shows one ("Find Next (F3)").
QString CommandTip(const QString& menuText);
// The busy rule of a command; kNone for a number the table does not hold.
BusyRule CommandBusyRule(int id);

// Strings of the string table that are not prompts.
inline constexpr const char* kAppTitle = "Pellora";
inline constexpr const char* kReadyText = "Ready";
// Sizes the position indicator: 108 blanks.
QString IndicatorSizingText();

}  // namespace pellora
