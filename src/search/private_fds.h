#pragma once

namespace pellora {

// Gives the calling thread a descriptor table of its own, which spares it the
// process-wide lock that every open and close of a shared table takes. With
// dropInherited, the new table keeps only standard input, output and error,
// so the thread holds none of the program's pipes, sockets and files open
// after the program closes them; a kernel without close_range gives a copy of
// the program's table instead. False, the table still shared, where no table
// of its own is allowed or where the build turns it off (ThreadSanitizer
// cannot follow a table that is not the process's).
bool TakePrivateDescriptorTable(bool dropInherited);

}  // namespace pellora
