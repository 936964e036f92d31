#pragma once

#include <string>
#include <vector>

#include "platform/recovery_record.h"

namespace pellora {

// A rewrite in place that was killed, or failed, after its copies were
// named: the file may hold the old content, the new one or a mix.
struct LeftoverSave {
  std::string record;  // the record in the recovery directory
  RecoveryFiles files;
  bool targetChanged = false;  // the file is gone, or another file has its name now
};

// The leftover saves of the recovery directory whose writers are gone. A
// record whose rewrite had not begun, or had ended, is removed on the way,
// with the copy it still names: the file holds one whole content then.
std::vector<LeftoverSave> FindLeftoverSaves();

enum class SettleWay { kFinish, kRestore };

// Writes the new content (kFinish) or the old one (kRestore) into the file,
// in place, then removes the copies and the record. False, with errno set,
// when it could not; everything is kept then.
bool SettleLeftoverSave(const LeftoverSave& save, SettleWay way);

// Drops the record and keeps both copies, whose names the user was told.
void ForgetLeftoverSave(const LeftoverSave& save);

}  // namespace pellora
