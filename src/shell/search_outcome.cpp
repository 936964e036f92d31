/*
 * Builds the sentences that report how a search ended or why a file did not open.
 * SearchOutcomeText joins a count, an unreadable root and a cancelled mark into one line; both
 * functions work from their arguments alone.
 */
#include "shell/search_outcome.h"

#include <QLocale>
#include <cstring>

#include "document/file_buf.h"
#include "panes/command_ids.h"
#include "platform/qt/path_text.h"
#include "shell/field_text.h"

namespace pellora {
namespace {

// A root names a directory with its '/'; the message names it as typed.
QString RootText(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // "/srv/data//" has become "/srv/data" by now, while a lone "/" stays.
  return PathText(root);
}

QString CountText(int files, const QString& text) {
  if (files == 0) return QStringLiteral("No file holds '%1'").arg(text);
  // Thousands apart by commas whatever the user's locale.
  const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(files);
  // Both values go in with one arg call, so a "%1" typed as search text is not taken for a
  // placeholder.
  return files == 1 ? QStringLiteral("1 file holds '%1'").arg(text)
                    : QStringLiteral("%1 files hold '%2'").arg(count, text);
}

}  // namespace

QString SearchOutcomeText(const SearchOutcome& outcome) {
  const QString text = FieldText(cmd::IDC_SEARCH_TEXT, outcome.text);
  const QString unread =
      outcome.unreadRoot.empty() ? QString() : "Cannot read " + RootText(outcome.unreadRoot);
  QString said;
  // With no hits the unread root replaces the count; with 3 hits the line reads "3 files hold 'x'
  // - Cannot read /no".
  if (!unread.isEmpty() && outcome.files == 0) {
    said = unread;
  } else {
    said = CountText(outcome.files, text);
    if (!unread.isEmpty()) said += " - " + unread;
  }
  return outcome.cancelled ? "Search cancelled: " + said : said;
}

QString OpenFailureText(const std::string& path, int error) {
  if (error == 0) return QString();
  // kNotRegularFile is told apart first, as strerror is meant for errno values.
  const QString reason = error == kNotRegularFile ? QStringLiteral("it is no regular file")
                                                  : QString::fromLocal8Bit(std::strerror(error));
  return "Cannot open " + PathText(path) + ": " + reason;
}

}  // namespace pellora
