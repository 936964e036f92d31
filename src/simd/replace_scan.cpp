#include "simd/replace_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "simd/path.h"
#include "simd/x86.h"

namespace pellora::simd {

namespace {

// New strings up to this length are copied with one fixed-size move; the pool
// pads every new string so that move never reads past it.
constexpr std::size_t kShortNew = 32;
// The vector scan tests up to this many probes at every position.
constexpr std::size_t kMaxProbes = 8;
// The widest chunk the scan stores ahead of the output position.
constexpr std::size_t kMaxChunk = 64;

struct Compiled {
  std::size_t oldAt;
  std::size_t oldLen;
  std::size_t newAt;
  std::size_t newLen;
};

// One vector test: byte b0 at a position and, unless any1, byte b1 after it. A
// map probe stands for an entry that always wins at its byte and puts one byte
// in its place; the scan replaces those bytes itself.
struct Probe {
  unsigned char b0 = 0;
  unsigned char b1 = 0;
  bool any1 = true;
  bool map = false;
  unsigned char to = 0;
};

enum class ScanKind { kCopy, kAvx2, kSse2, kTable };

// Where one Run stands in its input and its output block. The output
// position is pos + shift (modulo 2^64): it moves with the input position and
// only replacements change the shift, which keeps the scan's registers few.
struct Cursor {
  const char* in;
  std::size_t n;      // bytes that may be read
  std::size_t limit;  // positions before it are decided
  std::size_t pos;
  char* out;
  std::size_t room;
  std::size_t shift;
  long count;

  std::size_t Written() const { return pos + shift; }
  char* Out() const { return out + Written(); }
};

}  // namespace

struct ReplaceScan::Table {
  std::vector<Compiled> entries;           // grouped by first byte, table order within a group
  std::array<std::uint32_t, 257> first{};  // entries[first[b] .. first[b + 1]) start with b
  std::array<bool, 256> starts{};
  std::string pool;  // old and new bytes of every entry
  std::array<Probe, kMaxProbes> probes{};
  std::size_t probeCount = 0;
  std::size_t maxNew = 0;
  std::size_t maxOld = 0;
  ScanKind kind = ScanKind::kCopy;
  // While adding: the replacements of each first byte, in the order added.
  std::array<std::vector<Compiled>, 256> groups;
};

namespace {

using Table = ReplaceScan::Table;

// Whether a[0..len) equals b[0..len); both may be read for `readable` bytes.
inline bool SameBytes(const char* a, const char* b, std::size_t len, std::size_t readable) {
  if (len <= 8 && readable >= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    std::uint64_t keep = len == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * len)) - 1;
    return ((x ^ y) & keep) == 0;
  }
  return std::memcmp(a, b, len) == 0;
}

// The first entry whose old bytes stand at c.pos, whose byte starts some entry.
inline const Compiled* Match(const Table& d, const Cursor& c) {
  const char* at = c.in + c.pos;
  std::size_t left = c.n - c.pos;
  auto b = static_cast<unsigned char>(*at);
  for (std::uint32_t i = d.first[b]; i < d.first[b + 1]; ++i) {
    const Compiled& e = d.entries[i];
    // The pool pads every old string by at least kShortNew bytes.
    if (e.oldLen <= left && SameBytes(at, d.pool.data() + e.oldAt, e.oldLen, left)) return &e;
  }
  return nullptr;
}

// Writes the new bytes of e; bytes beyond them may be overwritten.
inline void Replace(const Table& d, const Compiled& e, Cursor& c) {
  const char* bytes = d.pool.data() + e.newAt;
  if (e.newLen <= kShortNew)
    std::memcpy(c.Out(), bytes, kShortNew);
  else
    std::memcpy(c.Out(), bytes, e.newLen);
  c.shift += e.newLen - e.oldLen;
  c.pos += e.oldLen;
  ++c.count;
}

// Any number of first bytes: a table says which bytes start an entry.
inline void TableLoop(const Table& d, Cursor& c) {
  while (c.pos < c.limit && c.Written() < c.room) {
    if (d.starts[static_cast<unsigned char>(c.in[c.pos])]) {
      if (const Compiled* e = Match(d, c)) {
        Replace(d, *e, c);
        continue;
      }
    }
    *c.Out() = c.in[c.pos];
    ++c.pos;
  }
}

#if PELLORA_SIMD_X86
// The vector code is written once with the compiler's generic vectors; only
// the mask extraction differs by instruction set. Vectors are passed by
// reference so that no call's ABI depends on the instruction set.
using Vec16 = char __attribute__((vector_size(16)));
using Vec32 = char __attribute__((vector_size(32)));

// A chunk is two vectors: fewer chunks without a candidate end in a mispredicted branch.
struct Sse2 {
  using V = Vec16;
  static constexpr std::size_t kWidth = 32;
  PELLORA_SSE2 static std::uint32_t Mask(const V& v) {
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i_u*>(&v))));
  }
};

struct Avx2 {
  using V = Vec32;
  static constexpr std::size_t kWidth = 64;
  PELLORA_AVX2 static std::uint32_t Mask(const V& v) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i_u*>(&v))));
  }
};

// The probes as vectors, tested against a whole chunk at once.
template <class Isa>
class ProbeSet {
 public:
  using V = typename Isa::V;
  explicit ProbeSet(const Table& d) {
    for (std::size_t p = 0; p < d.probeCount; ++p) {
      const Probe& probe = d.probes[p];
      if (probe.map) {
        Fill(m_mapFrom[m_maps], probe.b0);
        Fill(m_mapTo[m_maps++], probe.to);
      } else {
        Fill(m_b0[m_others], probe.b0);
        Fill(m_b1[m_others], probe.b1);
        Fill(m_any1[m_others++], probe.any1 ? 0xFF : 0);
      }
    }
  }

  // Copies the chunk at in to out. Without candidates for the entry-by-entry
  // path the map bytes are replaced (and counted) and 0 returned; otherwise
  // the chunk is copied as it stands and the candidates are returned.
  std::uint64_t Chunk(const char* in, char* out, long* count) const {
    V low, high;
    std::uint32_t lowHits, highHits, lowMaps = 0, highMaps = 0;
    Test(in, low, lowHits, lowMaps);
    Test(in + sizeof(V), high, highHits, highMaps);
    std::uint64_t candidates = lowHits | std::uint64_t{highHits} << sizeof(V);
    std::uint64_t maps = lowMaps | std::uint64_t{highMaps} << sizeof(V);
    if (candidates != 0) {
      std::memcpy(out, in, Isa::kWidth);
      return candidates | maps;
    }
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + sizeof(V), &high, sizeof high);
    *count += __builtin_popcountll(maps);
    return 0;
  }

 private:
  // One vector at: the positions where an entry may match, and the bytes with
  // the map bytes replaced.
  void Test(const char* at, V& mapped, std::uint32_t& candidates, std::uint32_t& maps) const {
    V v0, v1;
    std::memcpy(&v0, at, sizeof v0);
    std::memcpy(&v1, at + 1, sizeof v1);
    V others{};
    for (std::size_t p = 0; p < m_others; ++p)
      others |= (v0 == m_b0[p]) & ((v1 == m_b1[p]) | m_any1[p]);
    candidates = Isa::Mask(others);
    mapped = v0;
    if (m_maps == 0) return;
    V hits{};
    for (std::size_t p = 0; p < m_maps; ++p) {
      V hit = v0 == m_mapFrom[p];
      hits |= hit;
      mapped = (mapped & ~hit) | (m_mapTo[p] & hit);
    }
    maps = Isa::Mask(hits);
  }

  static void Fill(V& v, unsigned char b) {
    for (std::size_t i = 0; i < sizeof v; ++i) v[i] = static_cast<char>(b);
  }

  std::size_t m_others = 0;
  std::size_t m_maps = 0;
  V m_b0[kMaxProbes], m_b1[kMaxProbes], m_any1[kMaxProbes];
  V m_mapFrom[kMaxProbes], m_mapTo[kMaxProbes];
};

// The candidates of one chunk, in order. The chunk has been copied to the
// output, so the bytes between candidates are already in place. Invariant:
// in[pos .. end) stands at Out(). A replacement overwrites what follows it, so
// the rest of the chunk is copied again after it. False when the block is full.
template <class Isa>
inline bool ChunkCandidates(const Table& d, Cursor& c, std::size_t end, std::uint64_t mask) {
  std::size_t base = end - Isa::kWidth;
  while (mask != 0) {
    c.pos = base + static_cast<std::size_t>(__builtin_ctzll(mask));
    const Compiled* e = Match(d, c);
    if (!e) {
      ++c.pos;
    } else if (e->oldLen == 1 && e->newLen == 1) {
      *c.Out() = d.pool[e->newAt];
      ++c.pos;
      ++c.count;
    } else {
      Replace(d, *e, c);
      if (c.Written() >= c.room) return false;
      if (c.pos < end) std::memcpy(c.Out(), c.in + c.pos, Isa::kWidth);
    }
    if (c.pos >= end) break;
    // Candidates inside the old bytes just consumed are no longer any.
    mask &= ~std::uint64_t{0} << (c.pos - base);
  }
  c.pos = std::max(c.pos, end);
  return true;
}

template <class Isa>
inline void VectorLoop(const Table& d, Cursor& c) {
  static_assert(Isa::kWidth <= kMaxChunk);
  const ProbeSet<Isa> probes(d);
  // Reading a chunk at the next byte, or copying one after a replacement,
  // reaches up to a chunk beyond the current one.
  while (c.pos + 2 * Isa::kWidth <= c.n && c.pos + Isa::kWidth <= c.limit && c.Written() < c.room) {
    std::uint64_t mask = probes.Chunk(c.in + c.pos, c.Out(), &c.count);
    if (mask == 0) {
      c.pos += Isa::kWidth;
    } else if (!ChunkCandidates<Isa>(d, c, c.pos + Isa::kWidth, mask)) {
      return;
    }
  }
  TableLoop(d, c);
}

// flatten pulls the templates into these functions, where the vector helpers
// may be inlined and the cursor lives in registers.
PELLORA_AVX2 __attribute__((flatten)) void RunAvx2(const Table& d, Cursor& cursor) {
  Cursor c = cursor;
  VectorLoop<Avx2>(d, c);
  cursor = c;
}

PELLORA_SSE2 __attribute__((flatten)) void RunSse2(const Table& d, Cursor& cursor) {
  Cursor c = cursor;
  VectorLoop<Sse2>(d, c);
  cursor = c;
}

// Probes for the live entries when they are few, else for their first bytes
// when those are few; false when neither is.
bool ChooseProbes(Table& d) {
  std::vector<Probe> probes;
  std::size_t live = d.entries.size();
  for (std::size_t b = 0; b < 256; ++b) {
    for (std::uint32_t i = d.first[b]; i < d.first[b + 1]; ++i) {
      const Compiled& e = d.entries[i];
      Probe p;
      p.b0 = static_cast<unsigned char>(b);
      p.map = i == d.first[b] && e.oldLen == 1 && e.newLen == 1;
      p.to = static_cast<unsigned char>(d.pool[e.newAt]);
      if (live > kMaxProbes) {
        // One probe per first byte; a map head leaves no other live entry.
        probes.push_back(p);
        break;
      }
      p.any1 = e.oldLen < 2;
      p.b1 = p.any1 ? 0 : static_cast<unsigned char>(d.pool[e.oldAt + 1]);
      probes.push_back(p);
    }
  }
  if (probes.empty() || probes.size() > kMaxProbes) return false;
  d.probeCount = probes.size();
  std::copy(probes.begin(), probes.end(), d.probes.begin());
  return true;
}
#endif

__attribute__((flatten)) void RunTable(const Table& d, Cursor& cursor) {
  Cursor c = cursor;
  TableLoop(d, c);
  cursor = c;
}

// An entry never wins when an earlier one with the same first byte is a prefix of it.
bool Shadowed(const Table& d, const std::vector<Compiled>& group, const Compiled& e) {
  std::string_view old(d.pool.data() + e.oldAt, e.oldLen);
  for (const Compiled& earlier : group) {
    if (old.substr(0, earlier.oldLen) ==
        std::string_view(d.pool.data() + earlier.oldAt, earlier.oldLen))
      return true;
  }
  return false;
}

ScanKind PickScan(Table& d, bool avx2) {
  if (d.entries.empty()) return ScanKind::kCopy;
#if PELLORA_SIMD_X86
  const Path path = ActivePath();
  if (path != Path::kScalar && ChooseProbes(d))
    return avx2 && path == Path::kAvx2 ? ScanKind::kAvx2 : ScanKind::kSse2;
#else
  (void)avx2;
#endif
  return ScanKind::kTable;
}

}  // namespace

ReplaceScan::ReplaceScan() : m_table(std::make_unique<Table>()) {}

ReplaceScan::~ReplaceScan() = default;

void ReplaceScan::Add(std::string_view old, std::string_view replacement) {
  Table& d = *m_table;
  Compiled c{d.pool.size(), old.size(), d.pool.size() + old.size(), replacement.size()};
  d.pool.append(old).append(replacement).append(kShortNew, '\0');
  std::vector<Compiled>& group = d.groups[static_cast<unsigned char>(old[0])];
  if (Shadowed(d, group, c)) return;
  group.push_back(c);
  d.maxNew = std::max(d.maxNew, replacement.size());
  d.maxOld = std::max(d.maxOld, old.size());
}

void ReplaceScan::Seal(bool avx2) {
  Table& d = *m_table;
  for (std::size_t b = 0; b < 256; ++b) {
    d.first[b] = static_cast<std::uint32_t>(d.entries.size());
    d.entries.insert(d.entries.end(), d.groups[b].begin(), d.groups[b].end());
    d.starts[b] = !d.groups[b].empty();
    d.groups[b] = {};
  }
  d.first[256] = static_cast<std::uint32_t>(d.entries.size());
  d.kind = PickScan(d, avx2);
}

// A chunk copied ahead, a gap of up to a chunk before the last replacement,
// the replacement and the chunk copied after it.
std::size_t ReplaceScan::Slack() const {
  return 3 * kMaxChunk + std::max(m_table->maxNew, kShortNew);
}

std::size_t ReplaceScan::LongestOld() const {
  return m_table->maxOld;
}

std::size_t ReplaceScan::RunUpTo(const char* in, std::size_t n, std::size_t limit, char* out,
                                 std::size_t room, std::size_t* written, long* count) const {
  Cursor c{in, n, std::min(limit, n), 0, out, room, 0, 0};
  switch (m_table->kind) {
    case ScanKind::kCopy:
      c.pos = std::min(c.limit, room);
      std::memcpy(out, in, c.pos);
      break;
    case ScanKind::kAvx2:
#if PELLORA_SIMD_X86
      RunAvx2(*m_table, c);
      break;
#endif
    case ScanKind::kSse2:
#if PELLORA_SIMD_X86
      RunSse2(*m_table, c);
      break;
#endif
    case ScanKind::kTable:
      RunTable(*m_table, c);
      break;
  }
  *written = c.Written();
  *count += c.count;
  return c.pos;
}

}  // namespace pellora::simd
