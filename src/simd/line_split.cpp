/*
 * Copies text into a line buffer while cutting it into lines: tabs widen to blanks, other control
 * bytes become one blank each, and a line end becomes one closing blank that counts in the line's
 * length. Split does the work for whichever operations SplitLines chooses by ActivePath. The
 * position within an unfinished line lives in LineSplit between calls. The returned offset is the
 * first input byte not yet taken; Split stops short of the end of the input, near the limits of a
 * line or piece, or when a finished line leaves too little room.
 */
#include "simd/line_split.h"

#include <bit>

#include "simd/path.h"
#include "simd/swar.h"
#include "simd/x86.h"

namespace pellora::simd {
namespace {

// A step's control bytes are told in a 32-bit mask, one bit a byte, so this width and the mask
// type belong together.
constexpr std::size_t kStep = 32;

// The steps' 32 bytes as four words.
struct ScalarOps {
  struct V {
    std::uint64_t w[4];
  };
  static void Load(V& v, const char* p) {
    for (int k = 0; k < 4; ++k) v.w[k] = swar::Load(p + 8 * k);
  }
  static void Store(char* p, const V& v) {
    for (int k = 0; k < 4; ++k) swar::Store(p + 8 * k, v.w[k]);
  }
  static void Splat(V& v, char c) {
    for (std::uint64_t& w : v.w) w = swar::kOnes * static_cast<std::uint8_t>(c);
  }
  static std::uint32_t Control(const V& v) {
    std::uint32_t bits = 0;
    // Each word gives 8 bits, moved to its place: byte 3 of word 2 becomes bit 19.
    for (int k = 0; k < 4; ++k) bits |= swar::Bits(swar::Below(v.w[k], 0x20)) << (8 * k);
    return bits;
  }
  static std::uint32_t Equal(const V& v, char c) {
    std::uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
      bits |= swar::Bits(swar::Equal(v.w[k], static_cast<std::uint8_t>(c))) << (8 * k);
    return bits;
  }
};

#if PELLORA_SIMD_X86
// x <= 0x1F exactly when max(x, 0x1F) == 0x1F (unsigned).
struct Sse2Ops {
  struct V {
    __m128i lo, hi;
  };
  PELLORA_SSE2 static void Load(V& v, const char* p) {
    v.lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    v.hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  }
  PELLORA_SSE2 static void Store(char* p, const V& v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), v.hi);
  }
  PELLORA_SSE2 static void Splat(V& v, char c) { v.lo = v.hi = _mm_set1_epi8(c); }
  PELLORA_SSE2 static std::uint32_t Bits(__m128i lo, __m128i hi) {
    // Made unsigned before the shift, since the upper half can reach bit 31.
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lo)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(hi)) << 16;
  }
  PELLORA_SSE2 static std::uint32_t Control(const V& v) {
    const __m128i top = _mm_set1_epi8(0x1F);
    return Bits(_mm_cmpeq_epi8(_mm_max_epu8(v.lo, top), top),
                _mm_cmpeq_epi8(_mm_max_epu8(v.hi, top), top));
  }
  PELLORA_SSE2 static std::uint32_t Equal(const V& v, char c) {
    const __m128i x = _mm_set1_epi8(c);
    return Bits(_mm_cmpeq_epi8(v.lo, x), _mm_cmpeq_epi8(v.hi, x));
  }
};

struct Avx2Ops {
  using V = __m256i;
  PELLORA_AVX2 static void Load(V& v, const char* p) {
    v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  PELLORA_AVX2 static void Store(char* p, const V& v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  PELLORA_AVX2 static void Splat(V& v, char c) { v = _mm256_set1_epi8(c); }
  PELLORA_AVX2 static std::uint32_t Control(const V& v) {
    const __m256i top = _mm256_set1_epi8(0x1F);
    // With bit 31 set the int is negative; unsigned, it widens to 64 bits without filling the
    // upper half with ones.
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(v, top), top)));
  }
  PELLORA_AVX2 static std::uint32_t Equal(const V& v, char c) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))));
  }
};
#endif

// The split written once over the steps' operations; each path's copy is
// flattened into one function, where the operations are inlined.
template <class Ops>
std::size_t Split(LineSplit& s, const char* in, std::size_t i, std::size_t n) {
  using V = typename Ops::V;
  // Vectors go by reference, so that no call's ABI depends on the instruction set.
  V blanks, a, b, text;
  Ops::Splat(blanks, ' ');
  const std::size_t tab = s.tab;
  // For a power of two the column within a tab stop comes from a mask, 7 for a tab of 8; other
  // sizes leave 0 here and are divided below.
  const std::size_t tabMask = (tab & (tab - 1)) == 0 ? tab - 1 : 0;
  // Locals, since stores through the line's bytes could alias the state.
  char* dst = s.dst;
  std::size_t room = s.room, out = s.out, raw = s.raw, col = s.col, ends = 0;
  int firstEnd = s.firstEnd;
  bool paused = false;
  // A line has ended at dst: the next one begins there, when it may.
  auto ended = [&](std::size_t length) {
    s.ends[ends++] = static_cast<std::uint32_t>(length);
    dst += length;
    room -= length;
    // Checked when a line ends, not within one: the next line begins only with keepRoom bytes left
    // and a free place in ends.
    paused = room < s.keepRoom || ends == s.endRoom;
  };
  // Every step below copies or writes at most 32 bytes and reads one byte ahead.
  while (!paused && i + kStep + 1 <= n && raw + kStep < s.maxPiece &&
         out + kStep + tab < s.maxLine) {
    // The four steps cover the furthest load below: at most 63 leading tabs and then 64 bytes of
    // text, 127 in all.
    if (raw == 0 && i + 4 * kStep <= n) {
      // Most lines are short, perhaps indented by tabs, with no other control
      // byte before their line end: take such a line in one go.
      Ops::Load(a, in + i);
      Ops::Load(b, in + i + kStep);
      std::uint64_t control = Ops::Control(a) | std::uint64_t{Ops::Control(b)} << 32;
      std::uint64_t tabBits = Ops::Equal(a, '\t') | std::uint64_t{Ops::Equal(b, '\t')} << 32;
      // Counts the tabs at the start. The forced top bit keeps the result at 63 or less even for
      // 64 tabs, as a shift by 64 would be undefined.
      unsigned lead = static_cast<unsigned>(std::countr_zero(~tabBits | (std::uint64_t{1} << 63)));
      // Tabs are control bytes too, so the leading ones are shifted out to find what ends the
      // text.
      std::uint64_t after = control >> lead;
      if (after) {
        std::size_t end = lead + static_cast<std::size_t>(std::countr_zero(after));
        bool crlf = in[i + end] == '\r' && in[i + end + 1] == '\n';
        std::size_t blank = lead * tab;
        // A later tab, a lone '\r' or an indent wider than the one store of blanks falls through
        // to the general step, with nothing changed yet.
        if ((in[i + end] == '\n' || crlf) && blank <= kStep) {
          // The stores write whole blocks, up to 96 bytes from dst, whatever the line's length;
          // the next line overwrites the surplus.
          Ops::Store(dst, blanks);
          const char* from = in + i + lead;
          Ops::Load(text, from);
          Ops::Store(dst + blank, text);
          Ops::Load(text, from + kStep);
          Ops::Store(dst + blank + kStep, text);
          // With a tab of 4, two tabs, "ab" and '\n' give lead 2, end 4, blank 8 and length 11,
          // and i moves on by 5.
          std::size_t length = blank + (end - lead) + 1;
          // Must follow the stores of text, which put the line end's own byte here.
          dst[length - 1] = ' ';
          if (firstEnd == 0) firstEnd = crlf ? 2 : 1;
          i += end + (crlf ? 2 : 1);
          ended(length);
          continue;
        }
      }
    }
    Ops::Load(a, in + i);
    // Stored before it is examined. From a control byte on the copy is provisional, as out moves
    // just to that byte and later stores replace the rest.
    Ops::Store(dst + out, a);
    const std::uint32_t mask = Ops::Control(a);
    if (!mask) {
      i += kStep;
      out += kStep;
      raw += kStep;
      col += kStep;
      continue;
    }
    std::size_t k = static_cast<std::size_t>(std::countr_zero(mask));
    i += k;
    out += k;
    col += k;
    // raw counts input bytes, the control byte included, while out and col count what is written:
    // a tab is 1 in raw but may be 8 in col.
    raw += k + 1;
    char c = in[i++];
    // The byte ahead is readable thanks to the extra 1 in the loop's condition. A '\r' without
    // '\n' is no line end and becomes a blank.
    if (c == '\r' && in[i] == '\n') {
      ++i;
      c = '\n';
      // Set before the '\n' branch, which would otherwise record 1. The first line end met
      // decides, and later ones leave it alone.
      if (firstEnd == 0) firstEnd = 2;
    }
    if (c == '\n') {
      if (firstEnd == 0) firstEnd = 1;
      dst[out++] = ' ';
      ended(out);
      // ended has moved dst past the line, so the offsets within it start again.
      out = raw = col = 0;
    } else if (c == '\t') {
      Ops::Store(dst + out, blanks);
      // At column 10 a tab of 8 gives 8 - 2 = 6 blanks, up to column 16; a tab of 6 gives 12 - 10
      // = 2. A tab at a stop moves a full tab on.
      std::size_t blank = tabMask ? tab - (col & tabMask) : (col / tab + 1) * tab - col;
      out += blank;
      col += blank;
    } else {
      dst[out++] = ' ';
      ++col;
    }
  }
  // The locals go back even in mid-line, so that the next call continues at the same out and col.
  // endCount covers this call alone, as ends is filled from its start each time.
  s.dst = dst;
  s.room = room;
  s.out = out;
  s.raw = raw;
  s.col = col;
  s.firstEnd = firstEnd;
  s.endCount = ends;
  s.paused = paused;
  return i;
}

__attribute__((flatten)) std::size_t SplitScalar(LineSplit& s, const char* in, std::size_t i,
                                                 std::size_t n) {
  return Split<ScalarOps>(s, in, i, n);
}

#if PELLORA_SIMD_X86
PELLORA_SSE2 __attribute__((flatten)) std::size_t SplitSse2(LineSplit& s, const char* in,
                                                            std::size_t i, std::size_t n) {
  return Split<Sse2Ops>(s, in, i, n);
}

PELLORA_AVX2 __attribute__((flatten)) std::size_t SplitAvx2(LineSplit& s, const char* in,
                                                            std::size_t i, std::size_t n) {
  return Split<Avx2Ops>(s, in, i, n);
}
#endif

}  // namespace

std::size_t SplitLines(LineSplit& s, const char* in, std::size_t i, std::size_t n) {
  switch (ActivePath()) {
#if PELLORA_SIMD_X86
    case Path::kAvx2:
      return SplitAvx2(s, in, i, n);
    case Path::kSse2:
      return SplitSse2(s, in, i, n);
#endif
    // Also serves builds without the x86 paths.
    default:
      return SplitScalar(s, in, i, n);
  }
}

}  // namespace pellora::simd
