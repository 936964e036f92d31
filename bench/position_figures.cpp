// Random access by line index in a document of millions of lines, fresh from
// loading and again after edits, which leave the list no longer in load order.
#include <algorithm>
#include <random>

#include "document/file_buf.h"
#include "figures.h"
#include "platform/services.h"
#include "process.h"
#include "scratch_dir.h"
#include "source_data.h"

namespace pellora::bench {
namespace {

constexpr int kRounds = 3;
constexpr int kCalls = 10000;
constexpr double kLimitMs = 50.0;
// Can't be mistaken for a line's number in the file, since those start at 0.
constexpr std::int64_t kPasted = -1;
constexpr std::string_view kPastedText = "pasted line";

// What line i of the document should hold: its number in the file, or kPasted.
using Model = std::vector<std::int64_t>;

struct RoundTimes {
  double medianMs = 0;
  double worstMs = 0;
  int wrong = 0;
};

// Judges a position by the text found there. A null position is wrong, and so is a line shorter
// than the prefix: substr then yields less and the comparison fails.
bool Holds(CFileBuf& doc, POSITION pos, std::int64_t expect) {
  if (!pos) return false;
  std::string_view line = doc.GetLine(pos);
  if (expect == kPasted) return line.substr(0, kPastedText.size()) == kPastedText;
  std::string prefix = NumberedPrefix(expect);
  return line.substr(0, prefix.size()) == prefix;
}

RoundTimes TimeRandomCalls(CFileBuf& doc, const Model& model, std::mt19937_64& rng) {
  // Both bounds can be drawn, so the document must hold at least one line, and model needs an
  // entry for each.
  std::uniform_int_distribution<std::int64_t> pick(0, doc.GetLineCount() - 1);
  std::vector<double> ms;
  ms.reserve(kCalls);
  RoundTimes r;
  for (int i = 0; i < kCalls; ++i) {
    std::int64_t index = pick(rng);
    double t0 = Now();
    POSITION pos = doc.GetLinePosition(index);
    // The clock stops before Holds runs, which keeps the cost of the check out of the times.
    ms.push_back((Now() - t0) * 1000.0);
    r.wrong += !Holds(doc, pos, model[static_cast<std::size_t>(index)]);
  }
  // Has to come before Median, which takes ms over by the move.
  r.worstMs = *std::max_element(ms.begin(), ms.end());
  r.medianMs = Median(std::move(ms));
  return r;
}

// Deletes one line near the middle and pastes one after a line near the first
// third, as the viewer's Delete and Paste do.
bool Edit(CFileBuf& doc, Model& model, std::mt19937_64& rng) {
  LineIndex n = doc.GetLineCount();
  // With 3,000,000 lines spread is 1001, so del falls in 1,500,000 to 1,501,000 and after in
  // 1,000,000 to 1,001,000. In a large document after thus lies before del, and the deletion does
  // not shift the line to paste behind. The n / 8 keeps this true for smaller ones.
  auto spread = static_cast<std::uint64_t>(std::min<LineIndex>(1000, n / 8) + 1);
  LineIndex del = n / 2 + static_cast<LineIndex>(rng() % spread);
  LineIndex after = n / 3 + static_cast<LineIndex>(rng() % spread);
  if (!doc.DeleteLines(del, del)) return false;
  model.erase(model.begin() + del);
  std::string block(kPastedText);
  block += "\r\n";
  // Appended as a character, so the zero becomes a counted byte of the block; a string literal
  // would drop it.
  block += '\0';
  DefaultServices().clipboard->SetText(block);
  if (!doc.PasteLines(after)) return false;
  model.insert(model.begin() + after + 1, kPasted);
  return doc.GetLineCount() == static_cast<LineIndex>(model.size());
}

void Print(const BenchSetup& setup, const std::string& name,
           const std::vector<RoundTimes>& rounds) {
  std::vector<double> medians, worsts;
  int wrong = 0;
  for (const RoundTimes& r : rounds) {
    medians.push_back(r.medianMs);
    worsts.push_back(r.worstMs);
    wrong += r.wrong;
  }
  Report::Note(name + " rounds of " + std::to_string(kCalls) + " calls: median " +
               JoinSig3(medians) + " ms, worst " + JoinSig3(worsts) + " ms");
  // One wrong position in any round fails both figures, since the time of a wrong answer says
  // nothing.
  if (wrong) {
    setup.report->Failed(name + "_median", "ms", 1.0, std::to_string(wrong) + " wrong positions");
    setup.report->Failed(name + "_worst", "ms", 1.0, std::to_string(wrong) + " wrong positions");
    return;
  }
  double median = Median(medians);
  // The middle one of the rounds' worst calls, not the worst of all: 2, 3 and 40 ms give 3, so one
  // disturbed round does not decide the figure.
  double worst = Median(worsts);
  setup.report->Figure(name + "_median", median, "ms", median / kLimitMs, 1.0);
  setup.report->Figure(name + "_worst", worst, "ms", worst / kLimitMs, 1.0);
}

}  // namespace

void RunLinePosition(const BenchSetup& setup) {
  std::string path = ScratchPath("numbered.txt");
  DataStats stats;
  CFileBuf doc;
  bool loaded = WriteNumberedFile(path, setup.positionLines, &stats) && doc.Load(path, 2, false) &&
                doc.GetLineCount() == setup.positionLines;
  ::unlink(path.c_str());
  // The file is already unlinked here, whether or not it loaded; the rounds work on doc alone.
  if (!loaded) {
    for (const char* name : {"get_line_position_median", "get_line_position_worst",
                             "get_line_position_edited_median", "get_line_position_edited_worst"})
      setup.report->Failed(name, "ms", 1.0, "the numbered document could not be built");
    return;
  }
  Model model(static_cast<std::size_t>(setup.positionLines));
  for (std::size_t i = 0; i < model.size(); ++i) model[i] = static_cast<std::int64_t>(i);

  // The fixed seed repeats the same indexes and edits in each run with the same line count.
  std::mt19937_64 rng(20240611);
  std::vector<RoundTimes> fresh, edited;
  for (int r = 0; r < kRounds; ++r) fresh.push_back(TimeRandomCalls(doc, model, rng));
  Print(setup, "get_line_position", fresh);

  // Every round edits again, so each one pays for what an edit costs the index.
  for (int r = 0; r < kRounds; ++r) {
    // After a failed edit doc and model may no longer agree, so the rounds stop here; the figures
    // for the fresh document are already reported.
    if (!Edit(doc, model, rng)) {
      setup.report->Failed("get_line_position_edited_median", "ms", 1.0, "the edits failed");
      setup.report->Failed("get_line_position_edited_worst", "ms", 1.0, "the edits failed");
      return;
    }
    edited.push_back(TimeRandomCalls(doc, model, rng));
  }
  Print(setup, "get_line_position_edited", edited);
}

}  // namespace pellora::bench
