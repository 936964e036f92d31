#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/atomic_file.h"
#include "platform/recovery_record.h"
#include "platform/temp_file.h"

namespace pellora {

// Makes the file open as to hold the size bytes of from, puts back the
// set-user and set-group bits of mode that writing clears, and with durable
// syncs it. kDone only when all of it worked.
Overwrite RewriteFrom(int from, int to, std::uint64_t size, mode_t mode, bool durable,
                      std::string& buffer);

// Rewrites a file in place from the complete temporary fresh, so that a
// kill or a failure at any point leaves the old content or the new one:
// whole in the file, or both kept for recovery. Before the file is touched
// its old content is copied aside, both copies are named (NAME.old-XXXXXX
// and NAME.new-XXXXXX in copiesDir) and a record of them is made in the
// recovery directory; a rewrite that ends removes all three. One that fails
// midway puts the old content back, and only when that fails too keeps them.
class InPlaceRewrite {
 public:
  InPlaceRewrite(TempFile& fresh, std::uint64_t size, std::string copiesDir, bool durable,
                 std::string& buffer)
      : m_fresh(fresh),
        m_size(size),
        m_copiesDir(std::move(copiesDir)),
        m_durable(durable),
        m_buffer(buffer) {}

  // target is the file's path, links followed.
  WriteResult Run(const std::string& target);

 private:
  WriteResult Failed(int error);
  bool OpenTarget(const std::string& target);
  bool KeepOldContent();
  bool NameCopies();
  WriteResult Rewrite();
  // The copies and the record go: the file holds one whole content.
  void Settle();

  TempFile& m_fresh;
  std::uint64_t m_size;
  std::string m_copiesDir;
  bool m_durable;
  std::string& m_buffer;
  UniqueFd m_target;
  struct stat m_st {};
  bool m_readable = false;
  std::string m_base;
  TempFile m_old;
  bool m_namedOld = false;
  bool m_namedNew = false;
  RecoveryRecord m_record;
  bool m_recorded = false;
  RecoveryFiles m_files;
};

}  // namespace pellora
