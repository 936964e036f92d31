#include "platform/profile_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "platform/profile_value.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string::npos;
// Far beyond any settings file the program writes; a larger one is not ours.
constexpr std::int64_t kMaxFileBytes = std::int64_t{16} << 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The name of a section header line, or nothing when the line is no header.
bool SectionName(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == npos) return false;
  *name = Trim(line.substr(1, close - 1));
  return true;
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return line.empty() || line.front() == ';' || line.front() == '#';
}

// Splits "key=value"; false for lines without '='.
bool KeyValue(std::string_view line, std::string_view* key, std::string_view* value) {
  if (IsComment(line)) return false;
  std::size_t eq = line.find('=');
  if (eq == npos) return false;
  *key = Trim(line.substr(0, eq));
  *value = Trim(line.substr(eq + 1));
  return true;
}

// Three pieces in one string (GCC 12 at -O3 warns wrongly about operator+ chains here).
std::string Join(std::string_view a, std::string_view b, std::string_view c) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}

std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

bool Failed(std::string* error, std::string_view why) {
  *error = why;
  return false;
}

// The file's bytes, none when it does not exist; false with the reason when
// the path names anything but a readable regular file of a sensible size.
bool ReadSettingsFile(const std::string& path, std::string* content, std::string* error) {
  std::int64_t length = 0;
  errno = 0;  // stays 0 when the path opens but names no regular file
  UniqueFd fd = OpenRegularFile(path, &length);
  if (!fd) {
    if (errno == ENOENT) return true;
    return Failed(error, errno != 0 ? std::strerror(errno) : "not a regular file");
  }
  if (length > kMaxFileBytes) return Failed(error, "larger than 16 MiB");
  content->resize(static_cast<std::size_t>(length));
  // No more than the length seen at open: a file that keeps growing is not followed.
  std::int64_t got = ReadFull(fd.Get(), content->data(), content->size());
  if (got < 0) return Failed(error, std::strerror(errno));
  content->resize(static_cast<std::size_t>(got));
  return true;
}

// A missing file may be made; what exists is replaced only when it is a
// regular file (through a link or not), never a FIFO, device or directory.
bool MayReplace(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

}  // namespace

bool ProfileFile::Load() {
  m_lines.clear();
  m_loadError.clear();
  std::string content;
  if (!ReadSettingsFile(m_path, &content, &m_loadError)) return false;
  SetText(content);
  return true;
}

void ProfileFile::SetText(std::string_view text) {
  m_lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_lines.emplace_back(line);
    start = end + 1;
  }
}

std::string ProfileFile::Text() const {
  std::string content;
  for (const std::string& line : m_lines) {
    content += line;
    // Reading takes one CR off a line's end: a line that still ends in one had two.
    if (!line.empty() && line.back() == '\r') content += '\r';
    content += '\n';
  }
  return content;
}

bool ProfileFile::Save() const {
  if (!m_loadError.empty() || !MayReplace(m_path)) return false;
  std::filesystem::path target(m_path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  return WriteFileAtomically(m_path, Text());
}

std::size_t ProfileFile::FindSection(std::string_view section) const {
  std::string_view name;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (SectionName(m_lines[i], &name) && SameName(name, section)) return i;
  }
  return npos;
}

std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  std::string_view name;
  std::size_t i = header + 1;
  while (i < m_lines.size() && !SectionName(m_lines[i], &name)) ++i;
  return i;
}

std::size_t ProfileFile::FindKey(std::size_t header, std::string_view key) const {
  std::string_view k, v;
  for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
    if (KeyValue(m_lines[i], &k, &v) && SameName(k, key)) return i;
  }
  return npos;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view def, std::size_t maxChars) const {
  std::size_t header = FindSection(section);
  std::size_t line = header == npos ? npos : FindKey(header, key);
  if (line == npos) return std::string(def.substr(0, maxChars));
  std::string_view k, v;
  KeyValue(m_lines[line], &k, &v);
  std::string value = UnquoteProfileValue(v);
  value.resize(std::min(value.size(), maxChars));
  return value;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
  std::string value = GetString(section, key, "", 64);
  std::string_view s = Trim(value);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return def;
  return ParseLeadingInt(value);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::string written = QuoteProfileValue(value);
  std::string entry = Join(key, "=", written);
  std::size_t header = FindSection(section);
  if (header == npos) {
    if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.emplace_back();
    m_lines.push_back(Join("[", section, "]"));
    m_lines.push_back(std::move(entry));
    return;
  }
  if (std::size_t line = FindKey(header, key); line != npos) {
    std::string_view k, v;
    KeyValue(m_lines[line], &k, &v);
    m_lines[line] = Join(k, "=", written);  // keeps the key's spelling
    return;
  }
  // After the section's last entry, before the blank lines that part it from the next.
  std::size_t at = SectionEnd(header);
  while (at > header + 1 && Trim(m_lines[at - 1]).empty()) --at;
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void ProfileFile::WriteInt(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::string DefaultProfilePath() {
  if (const char* ini = std::getenv("PELLORA_INI"); ini && *ini) return ini;
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    base = Join(HomeDirectory(), "/", ".config");
  }
  return Join(base, "/pellora/", "PELLORA.INI");
}

}  // namespace pellora
