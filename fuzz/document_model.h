#pragma once

// The document's lines as plain vectors: what loading, pasting and replacing
// must give, written the simplest way, for the document fuzz target to compare.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_buf.h"

namespace pellora::model {

using Lines = std::vector<std::string>;

// Text mode: CR LF arrives as one LF; every other byte is itself.
inline std::string TextMode(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out.push_back(raw[i]);
  }
  return out;
}

inline bool HasBinaryByte(std::string_view s) {
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != 9 && c != 10 && c != 13 && c != 26 && c != 28) return true;
  }
  return false;
}

inline void AppendSplit(Lines& out, std::string_view line) {
  do {
    out.emplace_back(line.substr(0, kMaxLineBytes));
    line.remove_prefix(out.back().size());
  } while (!line.empty());
}

// A line entering the document: expanded when the tab size asks for it,
// continued on further lines past the longest line.
inline void AppendEntering(Lines& out, std::string_view raw, int tab) {
  if (tab < 1) return AppendSplit(out, raw);
  std::string expanded;
  CFileBuf::ExpandTabs(raw, expanded, tab);
  AppendSplit(out, expanded);
}

inline Lines ExpectedText(std::string_view raw, int tab) {
  std::string text = TextMode(raw);
  Lines out;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t lf = rest.find('\n');
    std::size_t n = std::min(lf == std::string_view::npos ? rest.size() : lf + 1, kReadPieceBytes);
    AppendEntering(out, rest.substr(0, n), tab);
    rest.remove_prefix(n);
  }
  return out;
}

inline Lines ExpectedBinary(std::string_view raw) {
  Lines out;
  for (std::size_t i = 0; i < raw.size(); i += kBinaryRecordBytes) {
    std::string line(raw.substr(i, kBinaryRecordBytes));
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    out.push_back(std::move(line));
  }
  return out;
}

// The lines a paste inserts: every line that its CR completes.
inline Lines PastedLines(std::string_view block, int tab) {
  Lines out;
  std::string collected;
  for (char c : block) {
    if (c == '\0') break;
    if (c == '\n') continue;
    if (c != '\r') {
      collected.push_back(c);
      continue;
    }
    AppendEntering(out, collected, tab);
    collected.clear();
  }
  return out;
}

// The line after ReplaceColumns, nullopt when the line is too short for end.
inline std::optional<std::string> Replaced(std::string_view line, std::string_view with, int start,
                                           int end) {
  std::size_t e = static_cast<std::size_t>(end);
  if (line.size() < e) return std::nullopt;
  std::string out(line.substr(0, std::min(static_cast<std::size_t>(start - 1), line.size())));
  out += with;
  out += line.substr(e);
  return out;
}

}  // namespace pellora::model
