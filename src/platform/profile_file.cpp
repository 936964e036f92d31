#include "platform/profile_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/atomic_file.h"
#include "platform/number_text.h"

namespace pellora {
namespace {

constexpr std::size_t npos = std::string::npos;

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

}  // namespace

bool ProfileFile::Load() {
  m_lines.clear();
  std::error_code ec;
  if (!std::filesystem::exists(m_path, ec)) return true;
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return false;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

bool ProfileFile::Save() const {
  std::filesystem::path target(m_path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string content;
  for (const std::string& line : m_lines) {
    content += line;
    content += '\n';
  }
  return WriteFileAtomically(m_path, content);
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
  std::string_view value = def;
  std::size_t header = FindSection(section);
  std::size_t line = header == npos ? npos : FindKey(header, key);
  std::string_view k;
  if (line != npos) KeyValue(m_lines[line], &k, &value);
  return std::string(value.substr(0, maxChars));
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
  std::string entry = Join(key, "=", value);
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
    m_lines[line] = Join(k, "=", value);  // keeps the key's spelling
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
