/*
 * Times edits of fixed-length records on a CFileBuf, each with its Save As, against an awk or cut
 * command meant to write the same lines. Cases pairs every edit with its command, and RunCase runs
 * the two through Alternate. The saved file is compared with the command's output before any
 * figure is given, so a quick but wrong edit is reported as failed.
 */
#include "record_figures.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "document/file_buf.h"
#include "process.h"
#include "record_data.h"
#include "saved_lines.h"
#include "scratch_dir.h"

namespace pellora::bench {
namespace {

constexpr double kTarget = 0.5;
constexpr int kTabSize = 8;
// Columns 30-39 of the matching records become this.
constexpr const char* kNewField = "ZYXWVUTSRQ";

struct RecordCase {
  const char* name;
  std::function<bool(CFileBuf&)> edit;
  std::vector<std::string> tool;
  // SetRecordLength leaves every line exactly its length, no blank after it.
  bool loadedBlank;
};

std::vector<RecordCase> Cases(const std::string& records) {
  // awk's substr counts from 1, as kRecordKeyColumn does, so this reads substr($0,20,5); the 5 is
  // the length of kRecordKey and must change with it.
  std::string key = "substr($0," + std::to_string(kRecordKeyColumn) + ",5)";
  std::string matches = key + " == \"" + kRecordKey + "\"";
  // In the length cases, cut keeps columns 1 to 60 of the 80, and awk's %-100s adds 20 blanks on
  // the right.
  return {
      {"delete_records",
       [](CFileBuf& d) {
         // awk prints the records whose key differs, which are those left after the deletion.
         return d.DeleteRecords({{kRecordKey, true, false}, kRecordKeyColumn, true});
       },
       {"awk", key + " != \"" + kRecordKey + "\"", records},
       true},
      {"replace_in_records",
       [](CFileBuf& d) {
         // Columns 30 to 39 are ten wide, the length of kNewField, so the records stay 80 long;
         // awk joins columns 1 to 29, the new field and the rest from 40.
         return d.ReplaceInRecords(
             {30, 39, {kRecordKey, true, false}, kNewField, kRecordKeyColumn});
       },
       {"awk", matches + " { $0 = substr($0,1,29) \"" + kNewField + "\" substr($0,40) } { print }",
        records},
       true},
      {"set_record_length_60",
       [](CFileBuf& d) { return d.SetRecordLength(60); },
       {"cut", "-c1-60", records},
       false},
      {"set_record_length_100",
       [](CFileBuf& d) { return d.SetRecordLength(100); },
       {"awk", "{ printf \"%-100s\\n\", $0 }", records},
       false},
  };
}

// Seconds of the edit and the Save As on a freshly loaded document; the load
// is not timed.
// *saveSeconds gets the Save As's share, which ends with the data on the disk.
double TimeDocument(const RecordSetup& s, const RecordCase& c, const std::string& saved,
                    std::vector<double>* saveSeconds) {
  // A new document for each run, so every edit starts from the unedited records.
  CFileBuf doc;
  if (!doc.Load(s.records, kTabSize, false)) return -1;
  double t0 = Now();
  // The line count must be above zero, because the Save As below takes the index of the last line,
  // count - 1. A failed edit skips the save.
  bool ok = c.edit(doc) && doc.GetLineCount() > 0;
  double t1 = Now();
  ok = ok && static_cast<bool>(doc.SaveLines(saved, 0, doc.GetLineCount() - 1));
  double t2 = Now();
  saveSeconds->push_back(t2 - t1);
  return ok ? t2 - t0 : -1;
}

void RunCase(const RecordSetup& s, const RecordCase& c) {
  std::string name = std::string(c.name) + "_save";
  std::string saved = ScratchPath((std::string(c.name) + "_saved.txt").c_str());
  Command tool{c.tool, ScratchPath((std::string(c.name) + "_tool.txt").c_str())};
  std::vector<double> saves;
  auto times =
      Alternate(s.runs, s.records,
                {[&] { return TimeDocument(s, c, saved, &saves); }, [&] { return TimeRun(tool); }});
  std::string why = times.empty()
                        ? "the edit or Save As failed, or " + c.tool[0] + " failed"
                        : CompareSavedLines(saved, tool.stdoutPath, kTabSize, c.loadedBlank);
  // Both files go only after the comparison has read them, and before the early return, so a
  // failed case leaves neither behind.
  std::remove(saved.c_str());
  std::remove(tool.stdoutPath.c_str());
  if (!why.empty()) {
    s.report->Failed(name, "s", kTarget, why);
    return;
  }
  Report::Note(std::string(c.name) + " and Save As runs " + JoinSig3(times[0]) + " s; " +
               c.tool[0] + " runs " + JoinSig3(times[1]) + " s; the saved lines are its; Save As " +
               JoinSig3(saves) + " s of the runs");
  double doc = Median(times[0]);
  // The ratio is our median over the tool's: 0.4 s against 1.0 s gives 0.4, to be held against
  // kTarget.
  s.report->Figure(name, doc, "s", doc / Median(times[1]), kTarget);
}

}  // namespace

void RunRecordFigures(const RecordSetup& s) {
  for (const RecordCase& c : Cases(s.records)) RunCase(s, c);
}

}  // namespace pellora::bench
