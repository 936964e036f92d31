#pragma once

#include <string>

#include "report.h"
#include "shell/main_frame.h"

namespace pellora::bench {

// The event loop's largest gap while each record command runs from its
// dialog (Ctrl+I, Ctrl+M, Ctrl+L) on the shown records file.
void RunRecordGaps(CMainFrame& frame, const std::string& records, Report& report);

}  // namespace pellora::bench
