#include "document/translation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PELLORA_X86_SCAN 1
#endif

namespace pellora {
namespace {

// The old bytes of an entry that can match; empty for one that never does.
std::string_view OldBytes(const TransEntry& e) {
  if (e.nOldLen <= 0 || static_cast<std::size_t>(e.nOldLen) > e.szOld.size()) return {};
  return std::string_view(e.szOld).substr(0, static_cast<std::size_t>(e.nOldLen));
}

std::string_view NewBytes(const TransEntry& e) {
  std::size_t n = e.nNewLen <= 0 ? 0 : static_cast<std::size_t>(e.nNewLen);
  return std::string_view(e.szNew).substr(0, std::min(n, e.szNew.size()));
}

// The three characters of an escape read as a C library reads an integer.
int EscapeValue(std::string_view digits) {
  std::size_t i = 0;
  while (i < digits.size() && (digits[i] == ' ' || digits[i] == '\t')) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  int value = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
    value = value * 10 + (digits[i] - '0');
  return negative ? -value : value;
}

}  // namespace

void DecodeEscapes(std::string_view typed, std::string& dst, int* count) {
  std::string bytes;
  bytes.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size();) {
    if (typed[i] == '[' && typed.size() - i >= 5 && typed[i + 4] == ']') {
      bytes.push_back(static_cast<char>(EscapeValue(typed.substr(i + 1, 3)) & 0xFF));
      i += 5;
    } else {
      bytes.push_back(typed[i++]);
    }
  }
  if (count) *count += static_cast<int>(bytes.size());
  dst = std::move(bytes);
}

const TransEntry* FindTranslation(const char* in, std::size_t remaining,
                                  const std::vector<TransEntry>& table) {
  for (const TransEntry& e : table) {
    std::string_view old = OldBytes(e);
    if (!old.empty() && old.size() <= remaining && std::memcmp(in, old.data(), old.size()) == 0)
      return &e;
  }
  return nullptr;
}

// ---- the dispatch table ----

namespace {

// New strings up to this length are copied with one fixed-size move; the pool
// pads every new string so that move never reads past it.
constexpr std::size_t kShortNew = 32;
// Up to this many distinct first bytes are looked for with vector compares.
constexpr std::size_t kMaxNeedles = 4;
// The widest vector chunk the scan stores ahead of the output position.
constexpr std::size_t kMaxChunk = 32;

struct Compiled {
  std::size_t oldAt;
  std::size_t oldLen;
  std::size_t newAt;
  std::size_t newLen;
};

enum class ScanKind { kCopy, kAvx2, kSse2, kTable };

// Where one Run stands in its input and its output block.
struct Cursor {
  const char* in;
  std::size_t n;
  std::size_t pos;
  char* out;
  std::size_t room;
  std::size_t o;
  long count;
};

}  // namespace

struct TranslationDispatch::Impl {
  std::vector<Compiled> entries;           // grouped by first byte, table order within a group
  std::array<std::uint32_t, 257> first{};  // entries[first[b] .. first[b + 1]) start with b
  std::array<bool, 256> starts{};
  std::string pool;  // old and new bytes of every entry
  std::array<unsigned char, kMaxNeedles> needles{};
  std::size_t maxNew = 0;
  ScanKind kind = ScanKind::kCopy;
};

namespace {

// At a byte that starts some entry: the first entry that matches, else the byte itself.
inline void Step(const TranslationDispatch::Impl& d, Cursor& c) {
  unsigned char b = static_cast<unsigned char>(c.in[c.pos]);
  const char* pool = d.pool.data();
  std::size_t left = c.n - c.pos;
  for (std::uint32_t i = d.first[b]; i < d.first[b + 1]; ++i) {
    const Compiled& e = d.entries[i];
    if (e.oldLen > left) continue;
    if (e.oldLen > 1 && std::memcmp(c.in + c.pos + 1, pool + e.oldAt + 1, e.oldLen - 1) != 0)
      continue;
    if (e.newLen <= kShortNew)
      std::memcpy(c.out + c.o, pool + e.newAt, kShortNew);
    else
      std::memcpy(c.out + c.o, pool + e.newAt, e.newLen);
    c.o += e.newLen;
    c.pos += e.oldLen;
    ++c.count;
    return;
  }
  c.out[c.o++] = c.in[c.pos++];
}

// Any number of first bytes: a table says which bytes start an entry.
inline void TableLoop(const TranslationDispatch::Impl& d, Cursor& c) {
  while (c.pos < c.n && c.o < c.room) {
    std::size_t limit = std::min(c.n - c.pos, c.room - c.o);
    std::size_t run = 0;
    while (run < limit && !d.starts[static_cast<unsigned char>(c.in[c.pos + run])]) ++run;
    std::memcpy(c.out + c.o, c.in + c.pos, run);
    c.pos += run;
    c.o += run;
    if (run < limit) Step(d, c);
  }
}

#ifdef PELLORA_X86_SCAN
// Each chunk is stored to the output whole before it is looked at: where a
// replacement follows, it simply overwrites the bytes stored beyond it.
struct Sse2Chunk {
  static constexpr std::size_t kWidth = 16;
  static std::uint32_t CopyAndMask(const char* in, char* out, const unsigned char* needles) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i_u*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i_u*>(out), v);
    __m128i a = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(needles[0])));
    __m128i b = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(needles[0])));
    __m128i e = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(needles[2])));
    __m128i f = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(needles[3])));
    __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(e, f));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(any));
  }
};

struct Avx2Chunk {
  static constexpr std::size_t kWidth = 32;
  __attribute__((target("avx2"))) static std::uint32_t CopyAndMask(const char* in, char* out,
                                                                   const unsigned char* needles) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i_u*>(in));
    _mm256_storeu_si256(reinterpret_cast<__m256i_u*>(out), v);
    __m256i a = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(needles[0])));
    __m256i b = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(needles[1])));
    __m256i e = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(needles[2])));
    __m256i f = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(needles[3])));
    __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(e, f));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(any));
  }
};

template <class Chunk>
inline void VectorLoop(const TranslationDispatch::Impl& d, Cursor& c) {
  static_assert(Chunk::kWidth <= kMaxChunk);
  while (c.pos + Chunk::kWidth <= c.n && c.o < c.room) {
    std::uint32_t mask = Chunk::CopyAndMask(c.in + c.pos, c.out + c.o, d.needles.data());
    if (mask == 0) {
      c.pos += Chunk::kWidth;
      c.o += Chunk::kWidth;
      continue;
    }
    auto skip = static_cast<std::size_t>(__builtin_ctz(mask));
    c.pos += skip;
    c.o += skip;
    Step(d, c);
  }
  TableLoop(d, c);
}

// flatten pulls the chunk compare into this AVX2 function, where it may be inlined.
__attribute__((target("avx2"), flatten)) void RunAvx2(const TranslationDispatch::Impl& d,
                                                      Cursor& c) {
  VectorLoop<Avx2Chunk>(d, c);
}
#endif

ScanKind PickScan(std::size_t distinct, bool useAvx2) {
  if (distinct == 0) return ScanKind::kCopy;
#ifdef PELLORA_X86_SCAN
  if (distinct <= kMaxNeedles)
    return useAvx2 && __builtin_cpu_supports("avx2") ? ScanKind::kAvx2 : ScanKind::kSse2;
#else
  (void)useAvx2;
#endif
  return ScanKind::kTable;
}

}  // namespace

TranslationDispatch::TranslationDispatch(const std::vector<TransEntry>& table, bool useAvx2)
    : m_impl(std::make_unique<Impl>()) {
  Impl& d = *m_impl;
  std::array<std::vector<Compiled>, 256> groups;
  for (const TransEntry& e : table) {
    std::string_view old = OldBytes(e);
    if (old.empty()) continue;
    std::string_view replacement = NewBytes(e);
    Compiled c{d.pool.size(), old.size(), d.pool.size() + old.size(), replacement.size()};
    d.pool.append(old).append(replacement).append(kShortNew, '\0');
    d.maxNew = std::max(d.maxNew, replacement.size());
    groups[static_cast<unsigned char>(old[0])].push_back(c);
  }
  std::size_t distinct = 0;
  for (std::size_t b = 0; b < 256; ++b) {
    d.first[b] = static_cast<std::uint32_t>(d.entries.size());
    if (groups[b].empty()) continue;
    d.entries.insert(d.entries.end(), groups[b].begin(), groups[b].end());
    d.starts[b] = true;
    if (distinct < kMaxNeedles) d.needles[distinct] = static_cast<unsigned char>(b);
    ++distinct;
  }
  d.first[256] = static_cast<std::uint32_t>(d.entries.size());
  // Unused needle slots repeat the first one, so every compare stays meaningful.
  for (std::size_t i = distinct; i < kMaxNeedles; ++i) d.needles[i] = d.needles[0];
  d.kind = PickScan(distinct, useAvx2);
}

TranslationDispatch::~TranslationDispatch() = default;

std::size_t TranslationDispatch::Slack() const {
  return 2 * kMaxChunk + std::max(m_impl->maxNew, kShortNew);
}

std::size_t TranslationDispatch::Run(const char* in, std::size_t n, char* out, std::size_t room,
                                     std::size_t* written, long* count) const {
  Cursor c{in, n, 0, out, room, 0, 0};
  switch (m_impl->kind) {
    case ScanKind::kCopy:
      c.pos = c.o = std::min(n, room);
      std::memcpy(out, in, c.o);
      break;
#ifdef PELLORA_X86_SCAN
    case ScanKind::kAvx2:
      RunAvx2(*m_impl, c);
      break;
    case ScanKind::kSse2:
      VectorLoop<Sse2Chunk>(*m_impl, c);
      break;
#endif
    default:
      TableLoop(*m_impl, c);
      break;
  }
  *written = c.o;
  *count += c.count;
  return c.pos;
}

}  // namespace pellora
