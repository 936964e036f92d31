// A settings text of any bytes, then writes of any values: the text written
// must read back with every written value exact and every other value as it
// was, and reading what was written must change nothing. The program's own
// settings read from any text, once written, read back as they were written.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "fuzz_reader.h"
#include "platform/profile_file.h"
#include "settings/app_settings.h"

namespace {

using fuzz::Reader;
using pellora::ProfileFile;

// Names differing only in letter case are the same section or key.
constexpr const char* kSections[] = {"Settings", "settings", "Font", "S"};
constexpr const char* kKeys[] = {"LastFile", "LASTFILE", "Search1", "K"};
constexpr std::size_t kCount = 4;

// Lower-case index of a name in its table: the ones that name the same thing share it.
std::size_t Slot(std::size_t i) {
  return i == 1 ? 0 : i;
}

// Reading the written text gives the lines again, so writing it again gives the same bytes.
void CheckRereads(const ProfileFile& file, ProfileFile* again) {
  std::string text = file.Text();
  again->SetText(text);
  if (again->Text() != text) __builtin_trap();
}

// Reading cuts and clamps what it takes, so the first write may differ from
// the text; from then on a write and a read change nothing.
void CheckSettingsSettle(const ProfileFile& file) {
  ProfileFile first, second;
  pellora::WriteSettings(pellora::ReadSettings(file), first);
  const pellora::AppSettings settled = pellora::ReadSettings(first);
  pellora::WriteSettings(settled, second);
  if (!(pellora::ReadSettings(second) == settled) || second.Text() != first.Text())
    __builtin_trap();
}

std::string Value(const ProfileFile& file, std::size_t section, std::size_t key) {
  return file.GetString(kSections[section], kKeys[key], "\x01<absent>", std::string::npos);
}

}  // namespace

// Input: the length of the settings text (2 bytes, little-endian), the text,
// then writes: a byte choosing the section (bits 0-1) and key (bits 2-3), the
// value's length (a byte) and its bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader r{data, size};
  std::size_t length = r.Byte();
  length |= std::size_t{r.Byte()} << 8;
  std::string text = r.Bytes(length);

  ProfileFile file;
  file.SetText(text);
  // Without CRs, and complete lines, a text the program only read is written back as it was.
  bool plain = text.find('\r') == std::string::npos && (text.empty() || text.back() == '\n');
  if (plain && file.Text() != text) __builtin_trap();
  ProfileFile before;
  CheckRereads(file, &before);
  CheckSettingsSettle(file);

  std::map<std::pair<std::size_t, std::size_t>, std::string> written;
  while (r.size > 0) {
    std::uint8_t choice = r.Byte();
    std::size_t section = choice % kCount, key = (choice >> 2) % kCount;
    std::string value = r.Bytes(r.Byte());
    file.WriteString(kSections[section], kKeys[key], value);
    written[{Slot(section), Slot(key)}] = std::move(value);
  }

  ProfileFile again;
  CheckRereads(file, &again);
  for (std::size_t s = 0; s < kCount; ++s) {
    for (std::size_t k = 0; k < kCount; ++k) {
      auto it = written.find({Slot(s), Slot(k)});
      const std::string expected = it != written.end() ? it->second : Value(before, s, k);
      if (Value(again, s, k) != expected) __builtin_trap();
    }
  }
  return 0;
}
