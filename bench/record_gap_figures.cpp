/*
 * Runs the record commands through their dialogs in the real main frame and reports the longest
 * gap in the event loop during each. For every case the file is shown, a handler for the coming
 * dialog is set up, and the command is executed; the handler fills the fields and presses OK. A
 * gap counts only if the dialog was filled and the document ended up modified.
 */
#include "record_gap_figures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <vector>

#include "commands/command_ids.h"
#include "event_gap.h"
#include "record_data.h"
#include "support/modal_driver.h"
#include "view/file_view.h"

namespace pellora::bench {
namespace {

struct GapCase {
  const char* name;
  int command;
  // The keys compare as pointers, not as text, so the order follows addresses and a lookup by name
  // could miss; FillDialog only iterates.
  std::map<const char*, const char*> fields;  // object name, text
  bool matchCase;
};

// Fills the dialog of the command and presses OK; *filled tells whether its
// fields and button were found.
void FillDialog(QDialog& dlg, const GapCase& c, bool* filled) {
  bool ok = true;
  for (const auto& [name, text] : c.fields) {
    auto* edit = dlg.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (edit) edit->setText(QString::fromLatin1(text));
    ok = ok && edit;
  }
  // The check box is optional: a dialog without one still counts as filled, unlike one that lacks
  // a text field.
  if (auto* box = dlg.findChild<QCheckBox*>(QStringLiteral("matchCase")))
    box->setChecked(c.matchCase);
  QPushButton* okButton = nullptr;
  for (QPushButton* b : dlg.findChildren<QPushButton*>())
    if (b->isDefault() || b->text() == QStringLiteral("OK")) okButton = b;
  *filled = ok && okButton;
  if (*filled) okButton->click();
}

std::vector<GapCase> Cases() {
  // Static because the cases keep its c_str(); a local string would be gone when the caller reads
  // them.
  static const std::string kColumn = std::to_string(kRecordKeyColumn);
  return {
      {"delete_records_event_gap",
       cmd::ID_FIND_DELETE,
       {{"matchWhat", kRecordKey}, {"startingAt", kColumn.c_str()}},
       true},
      {"replace_in_records_event_gap",
       cmd::ID_COLUMN_REPLACE,
       {{"matchWhat", kRecordKey},
        {"with", "ZYXWVUTSRQ"},
        {"startThru", "30"},
        {"end", "39"},
        {"startingAt", kColumn.c_str()}},
       true},
      {"set_record_length_event_gap", cmd::ID_SET_RECORD_LENGTH, {{"recordLength", "60"}}, true},
  };
}

}  // namespace

void RunRecordGaps(CMainFrame& frame, const std::string& records, Report& report) {
  for (const GapCase& c : Cases()) {
    if (!frame.DisplayFile(records, 0, false) || !frame.View()->Document()) {
      report.Failed(c.name, "ms", 1.0, "the records file could not be shown");
      continue;
    }
    // Handles events left over from showing the file, so that their work does not fall into the
    // measured gap.
    QApplication::processEvents();
    LineIndex before = frame.View()->Document()->GetLineCount();
    bool filled = false;
    QObject scope;  // a wait for a dialog that never came ends here
    // The handler is registered before the command runs, since it has to be waiting when the
    // dialog opens.
    EventGap gap = LargestEventGap([&] {
      test::WhenModal<QDialog>(&scope, [&](QDialog& dlg) { FillDialog(dlg, c, &filled); });
      frame.ExecuteCommand(c.command);
    });
    CFileBuf* doc = frame.View()->Document();
    if (!filled || !doc || !doc->IsModified()) {
      report.Failed(c.name, "ms", 1.0, "the dialog was not filled or the command changed nothing");
      continue;
    }
    Report::Note(std::string(c.name) + ": " + GapText(gap) + "; lines " + std::to_string(before) +
                 " -> " + std::to_string(doc->GetLineCount()));
    // The gap is divided by its limit, so a gap of exactly kMaxGapMs gives the target ratio of
    // 1.0.
    report.Figure(c.name, gap.ms, "ms", gap.ms / kMaxGapMs, 1.0);
  }
}

}  // namespace pellora::bench
