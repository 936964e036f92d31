#pragma once

namespace pellora {

// The cores this process may run on, which a container or taskset can make
// fewer than the machine has; at least 1.
int UsableCores();

}  // namespace pellora
