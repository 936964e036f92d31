#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// A settings file of sections and key=value lines. Sections and keys compare
// without letter case; writing a key keeps every other line of the file as it
// was, comments and order included.
class ProfileFile {
 public:
  ProfileFile() = default;
  explicit ProfileFile(std::string path) : m_path(std::move(path)) {}

  // Reads the file; a missing file reads as empty. False, with the reason in
  // LoadError and no lines, when the path names no regular file (a FIFO would
  // block the open, a device might never end), the file is too large or it
  // cannot be read. Such a file is never written.
  bool Load();
  // Writes the whole file atomically, making its directory when missing.
  // False, with nothing written, after a failed Load or when the path names
  // something that exists and is no regular file.
  bool Save() const;
  const std::string& LoadError() const { return m_loadError; }

  // The lines of a settings text, as Load takes them from the file: split at
  // line feeds, one CR before each taken off.
  void SetText(std::string_view text);
  // The text Save writes, which SetText reads as the same lines.
  std::string Text() const;

  // The value, decoded when written in quotes, cut to maxChars bytes; def
  // when the key is absent.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        std::size_t maxChars) const;
  // An optional sign and leading digits ("12ab" reads 12); def when the key
  // is absent or its value does not start with a number.
  int GetInt(std::string_view section, std::string_view key, int def) const;
  // Any bytes: a value that would not read back as it is goes in quotes.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt(std::string_view section, std::string_view key, int value);

  const std::string& Path() const { return m_path; }
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  // Index of the section's header line, or npos.
  std::size_t FindSection(std::string_view section) const;
  // Index of the key's line inside the section that starts at header, or npos.
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  std::size_t SectionEnd(std::size_t header) const;

  std::string m_path;
  std::vector<std::string> m_lines;
  std::string m_loadError;
};

// Where the program's settings live: $PELLORA_INI when set, else
// $XDG_CONFIG_HOME/pellora/PELLORA.INI, else ~/.config/pellora/PELLORA.INI.
std::string DefaultProfilePath();

}  // namespace pellora
