#pragma once

#include <string>

#include "report.h"

namespace pellora::bench {

struct RecordSetup {
  std::string records;  // the generated file of fixed-length records
  int runs = 3;
  Report* report = nullptr;
};

// DeleteRecords, ReplaceInRecords and SetRecordLength (cut and pad), each
// followed by a Save As of the whole document, against awk or cut writing
// the same file; the saved lines checked against theirs.
void RunRecordFigures(const RecordSetup& setup);

}  // namespace pellora::bench
