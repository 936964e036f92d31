// Translating a whole file against sed doing the same substitutions, and
// against a plain copy.
#include <unistd.h>

#include <cmath>

#include "document/file_buf.h"
#include "document/translation.h"
#include "figures.h"
#include "process.h"
#include "scratch_dir.h"
#include "translate_table.h"

namespace pellora::bench {
namespace {

// Alternate gets this functor by reference, so the count of the last run is still here for the
// note once the timing is over.
struct TranslateRun {
  std::string in, out;
  long count = 0;
  // Gives the seconds of Translate alone, as removing the old output and decoding the table come
  // before the clock starts. A bad status or zero replacements gives -1, so a run that changed
  // nothing is never taken for a fast one.
  double operator()() {
    ::unlink(out.c_str());
    std::vector<TransEntry> table = DecodedTable();
    CFileBuf doc;
    TranslateStatus status = TranslateStatus::kOk;
    double t0 = Now();
    count = doc.Translate(in, out, table, &status);
    double seconds = Now() - t0;
    return status == TranslateStatus::kOk && count > 0 ? seconds : -1;
  }
};

// Each run writes a fresh file, as Translate does.
double TimeFresh(const Command& c) {
  ::unlink(c.stdoutPath.c_str());
  return TimeRun(c);
}

}  // namespace

void RunTranslate(const BenchSetup& setup) {
  constexpr int kRuns = 3;  // sed needs some 20 s per GiB
  TranslateRun translate{setup.source, ScratchPath("translated.out")};
  Command sed{{"sed", "-e", "s/int/long/g", "-e", "s/\\t/  /g", "-e", "s/==/!=/g", setup.source},
              ScratchPath("sed.out")};
  Command cat{{"cat", setup.source}, ScratchPath("cat.out")};
  // Without std::ref the list would hold a copy, and translate.count would still read 0 in the
  // note below.
  auto times = Alternate(
      kRuns, setup.source,
      {std::ref(translate), [&] { return TimeFresh(sed); }, [&] { return TimeFresh(cat); }});
  ::unlink(cat.stdoutPath.c_str());
  if (times.empty()) {
    setup.report->Failed("translate", "s", 0.1, "Translate, sed or cat failed");
    setup.report->Failed("translate_vs_cat", "s", INFINITY, "not measured");
    return;
  }
  // cmp exits with 0 only when both files hold the same bytes. It has to run before the two
  // unlinks, on the outputs the last runs left.
  int same = Run({{"cmp", "-s", translate.out, sed.stdoutPath}});
  ::unlink(translate.out.c_str());
  ::unlink(sed.stdoutPath.c_str());
  Report::Note("translate runs: " + JoinSig3(times[0]) + " s (" + std::to_string(translate.count) +
               " replacements); sed runs: " + JoinSig3(times[1]) +
               " s; cat runs: " + JoinSig3(times[2]) + " s");
  double t = Median(times[0]);
  if (same != 0) {
    setup.report->Failed("translate", "s", 0.1,
                         "the output differs from sed's (" + Sig3(t) + " s measured)");
  } else {
    Report::Note("translate output is byte-identical to sed's");
    // The ratio is against sed's median: 0.5 s against 10 s gives 0.05.
    setup.report->Figure("translate", t, "s", t / Median(times[1]), 0.1);
  }
  // Reported even when the outputs differ, with no finite bound on the ratio to cat.
  setup.report->Figure("translate_vs_cat", t, "s", t / Median(times[2]), INFINITY);
}

}  // namespace pellora::bench
