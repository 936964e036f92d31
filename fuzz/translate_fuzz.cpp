// Translation through the fast dispatch, through a whole file and through
// blocks of every size must all agree with the plainest possible loop.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/file_buf.h"
#include "document/translation.h"
#include "fuzz_reader.h"

namespace {

using fuzz::Reader;
using pellora::TransEntry;

std::string Reference(const std::string& in, const std::vector<TransEntry>& table, long* count) {
  std::string out;
  for (std::size_t pos = 0; pos < in.size();) {
    const TransEntry* hit = nullptr;
    for (const TransEntry& e : table) {
      auto len = static_cast<std::size_t>(e.nOldLen);
      if (e.nOldLen > 0 && len <= in.size() - pos && in.compare(pos, len, e.szOld, 0, len) == 0) {
        hit = &e;
        break;
      }
    }
    if (pellora::FindTranslation(in.data() + pos, in.size() - pos, table) != hit) __builtin_trap();
    if (!hit) {
      out.push_back(in[pos++]);
      continue;
    }
    out.append(hit->szNew, 0, static_cast<std::size_t>(hit->nNewLen));
    pos += static_cast<std::size_t>(hit->nOldLen);
    ++*count;
  }
  return out;
}

// Memory-backed where possible: the output is synced before its rename. A
// plain array, so that the exit handler never sees a destroyed string.
char g_dir[64];

std::string Directory() {
  if (g_dir[0] == '\0') {
    std::snprintf(g_dir, sizeof g_dir, "%s/translate-fuzz-XXXXXX",
                  access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    if (!mkdtemp(g_dir)) std::abort();
    std::atexit([] {
      unlink((std::string(g_dir) + "/in").c_str());
      unlink((std::string(g_dir) + "/out").c_str());
      rmdir(g_dir);
    });
  }
  return g_dir;
}

std::string ThroughFiles(const std::string& input, std::vector<TransEntry>& table, long* count) {
  std::string in = Directory() + "/in", out = Directory() + "/out";
  std::ofstream(in, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<long>(input.size()));
  pellora::TranslateStatus status = pellora::TranslateStatus::kReadFailed;
  pellora::CFileBuf buf;
  *count = buf.Translate(in, out, table, &status);
  if (status != pellora::TranslateStatus::kOk) __builtin_trap();
  std::ifstream read(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(read), std::istreambuf_iterator<char>());
}

std::string ThroughBlocks(const std::string& input, const std::vector<TransEntry>& table,
                          std::size_t room, bool avx2, long* count) {
  pellora::TranslationDispatch dispatch(table, avx2);
  std::vector<char> block(room + dispatch.Slack());
  std::string out;
  for (std::size_t pos = 0; pos < input.size();) {
    std::size_t written = 0;
    std::size_t used =
        dispatch.Run(input.data() + pos, input.size() - pos, block.data(), room, &written, count);
    if (used == 0 || (written < room && pos + used < input.size())) __builtin_trap();
    pos += used;
    out.append(block.data(), written);
  }
  return out;
}

}  // namespace

// Input: the number of entries (a byte, mod 16), the block size for the
// block-by-block run (a byte, 1 + mod 128), how often the text repeats (a
// byte, 1 + mod 16); per entry the lengths of the typed old and new strings (a
// byte each, mod 8; bit 7 of the new one asks for a long replacement) and
// their bytes; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader r{data, size};
  std::size_t entries = r.Byte() % 16;
  std::size_t room = 1 + r.Byte() % 128;
  // Repeating the text takes short inputs past the vector scan's margins.
  std::size_t repeat = 1 + r.Byte() % 16;
  std::vector<TransEntry> table;
  for (std::size_t i = 0; i < entries; ++i) {
    TransEntry& e = table.emplace_back();
    std::uint8_t oldLen = r.Byte(), newLen = r.Byte();
    e.szOld = r.Bytes(oldLen % 8);
    e.szNew = r.Bytes(newLen % 8);
    pellora::DecodeEscapes(e.szOld, e.szOld, &e.nOldLen);
    pellora::DecodeEscapes(e.szNew, e.szNew, &e.nNewLen);
    // Now and then a replacement longer than the fixed-size copy.
    if (newLen & 0x80) {
      e.szNew = std::string(40 + newLen % 32, e.szNew.empty() ? '*' : e.szNew[0]);
      e.nNewLen = static_cast<int>(e.szNew.size());
    }
  }
  std::string text = r.Bytes(r.size), input;
  for (std::size_t i = 0; i < repeat; ++i) input += text;

  long expectedCount = 0;
  std::string expected = Reference(input, table, &expectedCount);
  long count = 0;
  if (ThroughFiles(input, table, &count) != expected || count != expectedCount) __builtin_trap();
  for (bool avx2 : {true, false}) {
    count = 0;
    if (ThroughBlocks(input, table, room, avx2, &count) != expected || count != expectedCount)
      __builtin_trap();
  }
  return 0;
}
