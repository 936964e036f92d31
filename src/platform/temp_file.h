#pragma once

#include <sys/types.h>

#include <string>

#include "platform/file_io.h"

namespace pellora {

// A file that holds new content until it is complete.
struct TempFile {
  UniqueFd fd;
  std::string path;  // empty while the file has no name
};

enum class TempKind {
  kUnnamedWherePossible,  // O_TMPFILE: a killed writer leaves nothing behind
  kNamed,                 // ".base.tmp-XXXXXX", what file systems without it get
};

// A new temporary in dir (empty for the working directory) for the file
// named base; mode is given before the umask, which the system applies. It is
// locked while open, so that no other writer takes it for stale. No fd, with
// errno set, when it cannot be made.
TempFile CreateTemporary(const std::string& dir, const std::string& base, mode_t mode,
                         TempKind kind = TempKind::kUnnamedWherePossible);

// Names the temporary prefix + six random characters in dir, linking an
// unnamed one and renaming a named one. True at once when its name already
// has the prefix.
bool NameTemporary(TempFile& temp, const std::string& dir, const std::string& prefix);

// Names the temporary path exactly; false, with errno EEXIST, when a file has that name.
bool NameTemporaryAs(TempFile& temp, const std::string& path);

// Six random letters and digits, as the temporaries' names end.
std::string TemporarySuffix();

// The name prefixes: of temporaries, which a later write may remove, and of
// the copies kept for recovery while a file is rewritten in place (its new
// content and its original one), which no write removes.
std::string TemporaryPrefix(const std::string& base);
std::string RecoveryPrefix(const std::string& base);
std::string OriginalPrefix(const std::string& base);

// Removes the temporaries for base in dir that writers killed before they
// ended left behind: regular files of the temporaries' exact pattern, owned by
// this user and held by no running writer.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base);

}  // namespace pellora
