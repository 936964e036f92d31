#pragma once

namespace pellora {

// Makes assistive tools name each command's menu item by its command alone
// ("Cut", its key "Shft+Del" apart), where the toolkit would read the key
// after a tab into the name. Installed once; items without a command keep
// the toolkit's own reading.
void InstallMenuItemAccessible();

}  // namespace pellora
