/*
 * Converts path bytes to text and back, and recovers the bytes of a path that a dialog returned as
 * lossy text. Decoding copies valid stretches whole and turns each stray byte into one unit;
 * encoding reverses that. PickedPathBytes starts from the same encoding and looks at the disk only
 * when the text holds U+FFFD.
 */
#include "platform/qt/path_text.h"

#include <sys/stat.h>

#include <QFile>
#include <filesystem>

#include "platform/qt/utf8_units.h"

namespace pellora {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr QChar kReplacement(0xFFFD);

QString FromUtf8(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A unit that stands for one byte: a low surrogate of the escape range that
// no high surrogate pairs with.
bool IsEscape(QStringView text, qsizetype i) {
  const char16_t u = text[i].unicode();
  // U+1F4C1 is the pair D83D DCC1, whose second unit lies in the escape range; only the check of
  // the unit before it keeps it from being written as byte 0xC1.
  return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF &&
         (i == 0 || !text[i - 1].isHighSurrogate());
}

bool Exists(const std::string& path) {
  struct stat st {};
  // With lstat a symbolic link counts as existing even when its target is gone.
  return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of dir that the toolkit shows as shown; empty when none or several do.
std::string EntryShownAs(const std::string& dir, const QString& shown) {
  std::string found;
  int matches = 0;
  std::error_code ec;
  // A directory that cannot be opened sets ec and yields no entries, so the caller keeps the name
  // it has.
  for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
    std::string name = entry.path().filename().native();
    if (QFile::decodeName(QByteArray::fromStdString(name)) == shown) {
      found = std::move(name);
      ++matches;
    }
  }
  return matches == 1 ? found : std::string();
}

}  // namespace

QString PathText(std::string_view path) {
  if (IsValidUtf8(path)) return FromUtf8(path);
  QString out;
  out.reserve(static_cast<qsizetype>(path.size()));
  std::size_t run = 0;  // start of the valid bytes not yet decoded
  for (std::size_t i = 0; i < path.size();) {
    if (const std::size_t n = ValidUtf8At(path, i)) {
      i += n;
      continue;
    }
    out += FromUtf8(path.substr(run, i - run));
    out += QChar(kEscapeBase + static_cast<unsigned char>(path[i]));
    run = ++i;
  }
  out += FromUtf8(path.substr(run));
  return out;
}

std::string PathBytes(const QString& path) {
  std::string out;
  out.reserve(static_cast<std::size_t>(path.size()));
  qsizetype run = 0;  // start of the text not yet encoded
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (!IsEscape(path, i)) continue;
    out += QStringView(path).sliced(run, i - run).toUtf8().toStdString();
    out += static_cast<char>(path[i].unicode() - kEscapeBase);
    run = i + 1;
  }
  out += QStringView(path).sliced(run).toUtf8().toStdString();
  return out;
}

std::size_t WholeCharacterPrefix(std::string_view bytes, std::size_t limit) {
  std::size_t end = 0;
  while (end < bytes.size()) {
    // A stray byte counts as length 1, so the loop still advances. With three ASCII letters, a
    // two-byte character and limit 4, the result is 3.
    const std::size_t n = std::max<std::size_t>(1, ValidUtf8At(bytes, end));
    if (end + n > limit) break;
    end += n;
  }
  return end;
}

std::string PickedPathBytes(const QString& picked) {
  std::string bytes = PathBytes(picked);
  // U+FFFD can also be a real character of a name, so text that names an existing file is taken as
  // it is.
  if (!picked.contains(kReplacement) || Exists(bytes)) return bytes;
  std::string resolved = picked.startsWith(QLatin1Char('/')) ? "/" : "";
  const QStringList parts = picked.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    std::string name = PathBytes(parts[i]);
    if (parts[i].contains(kReplacement) && !Exists(resolved + name)) {
      std::string entry = EntryShownAs(resolved, parts[i]);
      if (!entry.empty()) name = std::move(entry);
    }
    // The resolved bytes, not the dialog's text, become the directory in which the next component
    // is looked up.
    resolved += name;
    if (i + 1 < parts.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace pellora
