/*
 * Builds the sentences shown when a search ends or a file fails to open. SearchOutcomeText
 * assembles its line from left to right: the count of files or the root that could not be read,
 * then the gap hint, then the files not searched, and it puts the cancel prefix before the whole
 * at the end. The helpers keep no state and return plain pieces; the " - " between pieces comes
 * from the caller, except in GapHint, which brings its own.
 */
#include "shell/search_outcome.h"

#include <cstring>

#include "commands/command_ids.h"
#include "document/file_buf.h"
#include "match/match.h"
#include "platform/qt/path_text.h"
#include "shell/field_text.h"
#include "view/count_text.h"

namespace pellora {
namespace {

// A root names a directory with its '/'; the message names it as typed.
QString RootText(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The loop stops at one character, so "/" stays as it is while "/usr//" becomes "/usr".
  return PathText(root);
}

QString HoldsText(int files, const QString& text) {
  if (files == 0) return QStringLiteral("No file holds '%1'").arg(text);
  // Both values go in by one arg call: chained calls would take a "%2" inside the count or the
  // user's text for a place to fill.
  return QStringLiteral("%1 '%2'").arg(
      QString::fromStdString(CountText(files, "file holds", "files hold")), text);
}

// How a gap in a text that found nothing reads, for a user who meant the
// brackets literally; empty when the text holds no gap.
QString GapHint(const std::string& text) {
  std::string prefix = text, suffix;
  bool hasGap = false;
  int gap = 0;
  ParseGap(prefix, suffix, &hasGap, &gap);
  if (!hasGap) return QString();
  const std::size_t open = text.find('['), close = text.find(']');
  const QString brackets = FieldText(cmd::IDC_SEARCH_TEXT, text.substr(open, close - open + 1));
  const QString allows =
      gap == 1 ? QStringLiteral("one byte") : QStringLiteral("up to %1 bytes").arg(gap);
  // A gap at the end of the text has nothing after it to name, so the hint gives just the part
  // before it.
  const QString where = suffix.empty() ? "after " + FieldText(cmd::IDC_SEARCH_TEXT, prefix)
                                       : QStringLiteral("between %1 and %2")
                                             .arg(FieldText(cmd::IDC_SEARCH_TEXT, prefix),
                                                  FieldText(cmd::IDC_SEARCH_TEXT, suffix));
  return QStringLiteral(" - %1 allows %2 %3  write \\[ for a bracket").arg(brackets, allows, where);
}

// The list must not be empty, as its first file is named; the caller checks this.
QString NotSearchedText(const std::vector<std::string>& files) {
  QString said = "not searched: the pattern is too complex for " + PathText(files.front());
  if (files.size() > 1) {
    said += " and " + QString::fromStdString(CountText(static_cast<std::int64_t>(files.size() - 1),
                                                       "more file", "more files"));
  }
  return said;
}

}  // namespace

QString SearchOutcomeText(const SearchOutcome& outcome) {
  const QString text = FieldText(cmd::IDC_SEARCH_TEXT, outcome.text);
  const QString unread =
      outcome.unreadRoot.empty() ? QString() : "Cannot read " + RootText(outcome.unreadRoot);
  QString said;
  // Without hits the unreadable root replaces "No file holds", and no gap hint follows. With 3
  // hits the count leads and the root comes after it.
  if (!unread.isEmpty() && outcome.files == 0) {
    said = unread;
  } else {
    said = HoldsText(outcome.files, text);
    if (!unread.isEmpty()) said += " - " + unread;
    // A cancelled search may simply not have reached the file.
    if (outcome.files == 0 && !outcome.cancelled && !outcome.regex) said += GapHint(outcome.text);
  }
  if (!outcome.notSearched.empty()) said += " - " + NotSearchedText(outcome.notSearched);
  return outcome.cancelled ? "Search cancelled: " + said : said;
}

QString OpenFailureText(const std::string& path, int error) {
  // kNotRegularFile is tested before strerror, which would have no fitting words for it.
  if (error == 0) return QString();
  const QString reason = error == kNotRegularFile ? QStringLiteral("it is no regular file")
                                                  : QString::fromLocal8Bit(std::strerror(error));
  return "Cannot open " + PathText(path) + ": " + reason;
}

}  // namespace pellora
