/*
 * Replaces byte strings by a table of entries. DecodeEscapes first turns typed text into bytes;
 * after that a position can be looked up with FindTranslation, or the table compiled once into a
 * TranslationDispatch for large inputs. Both take an entry's old bytes through OldBytes, so they
 * agree on which entries can match.
 */
#include "document/translation.h"

#include "platform/number_text.h"
#include "simd/replace_scan.h"

#include <algorithm>
#include <cstring>

namespace pellora {
namespace {

// The old bytes of an entry that can match; empty for one that never does.
std::string_view OldBytes(const TransEntry& e) {
  // A length beyond the string disables the entry, while NewBytes cuts such a length down to the
  // string.
  if (e.nOldLen <= 0 || static_cast<std::size_t>(e.nOldLen) > e.szOld.size()) return {};
  return std::string_view(e.szOld).substr(0, static_cast<std::size_t>(e.nOldLen));
}

std::string_view NewBytes(const TransEntry& e) {
  std::size_t n = e.nNewLen <= 0 ? 0 : static_cast<std::size_t>(e.nNewLen);
  return std::string_view(e.szNew).substr(0, std::min(n, e.szNew.size()));
}

}  // namespace

void DecodeEscapes(std::string_view typed, std::string& dst, int* count) {
  std::string bytes;
  bytes.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size();) {
    // Exactly three characters must stand between the brackets: "[12]" is copied as typed. A value
    // above 255 keeps its low 8 bits, so 300 becomes 44.
    if (typed[i] == '[' && typed.size() - i >= 5 && typed[i + 4] == ']') {
      bytes.push_back(static_cast<char>(ParseLeadingInt(typed.substr(i + 1, 3)) & 0xFF));
      i += 5;
    } else {
      bytes.push_back(typed[i++]);
    }
  }
  if (count) *count += static_cast<int>(bytes.size());
  // Assigned last, because typed may view dst and is read until the loop ends.
  dst = std::move(bytes);
}

const TransEntry* FindTranslation(const char* in, std::size_t remaining,
                                  const std::vector<TransEntry>& table) {
  // Table order decides: with "a" listed before "ab", the second is never chosen.
  for (const TransEntry& e : table) {
    std::string_view old = OldBytes(e);
    if (!old.empty() && old.size() <= remaining && std::memcmp(in, old.data(), old.size()) == 0)
      return &e;
  }
  return nullptr;
}

struct TranslationDispatch::Impl {
  simd::ReplaceScan scan;
};

TranslationDispatch::TranslationDispatch(const std::vector<TransEntry>& table, bool useAvx2)
    : m_impl(std::make_unique<Impl>()) {
  for (const TransEntry& e : table) {
    std::string_view old = OldBytes(e);
    if (!old.empty()) m_impl->scan.Add(old, NewBytes(e));
  }
  // Sealed once all entries are in, before any Run.
  m_impl->scan.Seal(useAvx2);
}

TranslationDispatch::~TranslationDispatch() = default;

std::size_t TranslationDispatch::Slack() const {
  return m_impl->scan.Slack();
}

std::size_t TranslationDispatch::LongestOld() const {
  return m_impl->scan.LongestOld();
}

std::size_t TranslationDispatch::Run(const char* in, std::size_t n, char* out, std::size_t room,
                                     std::size_t* written, long* count) const {
  // With limit equal to n, every position is decided.
  return RunUpTo(in, n, n, out, room, written, count);
}

std::size_t TranslationDispatch::RunUpTo(const char* in, std::size_t n, std::size_t limit,
                                         char* out, std::size_t room, std::size_t* written,
                                         long* count) const {
  return m_impl->scan.RunUpTo(in, n, limit, out, room, written, count);
}

}  // namespace pellora
