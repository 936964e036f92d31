/*
 * Keeps lines as linked nodes whose links are 32-bit numbers and whose bytes sit in large regions,
 * reached through a 64-bit reference. An append or insert stores the bytes first, then takes a
 * node and links it, so a failure leaves the lines as they were. Replaced and removed bytes are
 * counted dead by region, and those counts decide when compaction runs and which old regions it
 * can free early. Finding a line by index uses runs of consecutive handles until the first insert
 * or removal, then sampled nodes.
 */
#include "document/line_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "document/memory_budget.h"
#include "platform/bulk_memory.h"

namespace pellora {
namespace {

constexpr int kRegionShift = CLStringList::kRegionShift;
constexpr std::size_t kRegionSlot = std::size_t{1} << kRegionShift;
constexpr std::size_t kFirstRegion = 64 * 1024;
constexpr int kLengthBits = CLStringList::kLengthBits;
constexpr int kRegionRefShift = kLengthBits + kRegionShift;
constexpr std::uint64_t kLengthMask = (std::uint64_t{1} << kLengthBits) - 1;
// The region index gets the bits left over in a reference: 64 - 24 - 26 = 14, so 16384 regions.
constexpr std::uint64_t kMaxRegions = std::uint64_t{1} << (64 - kLengthBits - kRegionShift);
constexpr int kSampleShift = 12;
constexpr std::int64_t kSampleStep = std::int64_t{1} << kSampleShift;

// Sizes double from 64 KiB at count 0 to 64 MiB at count 10 and stay there. A stored string is
// below 16 MiB, so atLeast cannot push a line region past its slot.
std::size_t NextRegionSize(std::size_t count, std::size_t atLeast) {
  std::size_t size = std::min(kFirstRegion << std::min<std::size_t>(count, 10), kRegionSlot);
  return std::max(size, atLeast);
}

void* AllocateRegion(std::size_t size, MemoryBudget* budget) {
  if (budget && !budget->Take(size)) return nullptr;
  return AllocateBulk(size);
}

// Copies byte ranges, joining ranges that follow each other at both ends into
// one memcpy: lines that lay in order stay in order, and most do.
class RunCopier {
 public:
  // The pending range is copied only at Flush, so its source must stay allocated until then. 10
  // bytes from 0 to 50, then 5 from 10 to 60, become one copy of 15.
  void Add(char* to, const char* from, std::size_t n) {
    if (m_n && from == m_from + m_n && to == m_to + m_n) {
      m_n += n;
      return;
    }
    Flush();
    m_to = to;
    m_from = from;
    m_n = n;
  }
  void Flush() {
    if (m_n) std::memcpy(m_to, m_from, m_n);
    m_n = 0;
  }

 private:
  char* m_to = nullptr;
  const char* m_from = nullptr;
  std::size_t m_n = 0;
};

}  // namespace

// When the request does not fit, the rest of the last region stays unused. A block of 16 nodes
// takes 256 bytes, so a first region of 64 KiB holds 256 of them.
void* CLStringList::BlockArena::Take(std::size_t bytes, MemoryBudget* budget) {
  if (m_regions.empty() || m_used + bytes > m_regions.back().size) {
    std::size_t size = NextRegionSize(m_regions.size(), bytes);
    void* base = AllocateRegion(size, budget);
    if (!base) return nullptr;
    m_regions.push_back({static_cast<char*>(base), size});
    m_used = 0;
  }
  void* p = m_regions.back().base + m_used;
  m_used += bytes;
  return p;
}

void CLStringList::BlockArena::Adopt(BlockArena& other) {
  if (m_regions.empty()) {
    m_regions.swap(other.m_regions);
    m_used = other.m_used;
  } else {
    // The adopted regions go first so that Take keeps using this arena's last one.
    m_regions.insert(m_regions.end() - 1, other.m_regions.begin(), other.m_regions.end());
  }
  // Ownership has passed on; other must forget the regions or its destructor would free them
  // again.
  other.m_regions.clear();
  other.m_used = 0;
}

void CLStringList::BlockArena::Release() {
  for (const Region& r : m_regions) FreeBulk(r.base, r.size);
  m_regions.clear();
  m_used = 0;
}

CLStringList::CLStringList(int blockSize) {
  // A power of two lets a handle split into block and slot by shift and mask. The default 10 is
  // raised to 16, giving shift 4 and mask 15; 100 becomes 128.
  m_nBlockSize =
      static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(blockSize, 16, 1 << 20))));
  m_blockShift = std::countr_zero(static_cast<unsigned>(m_nBlockSize));
  m_blockMask = static_cast<std::uint32_t>(m_nBlockSize - 1);
}

CLStringList::~CLStringList() {
  RemoveAll();
}

// Resets everything but the block size and the budget, so the list can be filled anew.
void CLStringList::RemoveAll() {
  for (const Region& r : m_regions) FreeBulk(r.base, r.size);
  m_regions.clear();
  m_regionUsed = 0;
  m_deadBytes = 0;
  m_compactAt = kCompactMinDead;
  m_pieces.clear();
  m_blocks.clear();
  m_blockArena.Release();
  m_pNodeHead = m_pNodeTail = m_pNodeFree = 0;
  m_nCount = 0;
  m_nextUnused = 1;
  m_bAppendOnly = true;
  m_runs.clear();
  m_rebasedBlocks = 0;
  m_rebasedRegions = 0;
  m_samples.clear();
  m_bSamplesValid = false;
}

// Regions are addressed as if each filled a 64 MiB slot, so smaller ones leave gaps in the
// offsets. Region 2, byte 100 is offset 134217828; the shift gives back 2 and the mask 100.
const char* CLStringList::Bytes(std::uint64_t ref) const {
  std::uint64_t offset = ref >> kLengthBits;
  return m_regions[offset >> kRegionShift].base + (offset & (kRegionSlot - 1));
}

// Only makes room: m_regionUsed moves in CommitBytes, so an uncommitted reservation is handed out
// again.
char* CLStringList::ReserveBytes(std::size_t n) {
  if (m_regions.empty() || m_regionUsed + n > m_regions.back().size) {
    if (m_regions.size() >= kMaxRegions) return nullptr;
    std::size_t size = NextRegionSize(m_regions.size(), n);
    void* base = AllocateRegion(size, m_budget);
    if (!base) return nullptr;
    // Record the fill of the region being closed, since m_regionUsed is about to describe the new
    // one.
    if (!m_regions.empty()) m_regions.back().used = m_regionUsed;
    m_regions.push_back({static_cast<char*>(base), size});
    m_regionUsed = 0;
  }
  return m_regions.back().base + m_regionUsed;
}

std::size_t CLStringList::GetRegionBytes() const {
  std::size_t bytes = 0;
  for (const Region& r : m_regions) bytes += r.size;
  return bytes;
}

// Replays how ReserveBytes would open regions, without splitting a string. For 1000 strings of 100
// bytes on an empty list, 64 KiB holds 655 and 128 KiB the other 345: 196608 bytes.
std::size_t CLStringList::RegionBytesFor(std::size_t count, std::size_t length) const {
  if (count == 0 || length == 0) return 0;
  const std::size_t room = m_regions.empty() ? 0 : m_regions.back().size - m_regionUsed;
  std::size_t left = count - std::min(count, room / length);
  std::size_t bytes = 0;
  for (std::size_t k = m_regions.size(); left > 0; ++k) {
    if (k >= kMaxRegions) return SIZE_MAX;
    const std::size_t size = NextRegionSize(k, length);
    bytes += size;
    left -= std::min(left, size / length);
  }
  return bytes;
}

// Must follow a ReserveBytes of at least n, which provides the last region. A non-empty string
// never gets reference 0, as its length is in the low bits, so 0 can mean an empty line or the end
// of a piece chain.
std::uint64_t CLStringList::CommitBytes(std::size_t n) {
  if (n == 0) return 0;
  std::uint64_t offset = ((m_regions.size() - 1) << kRegionShift) + m_regionUsed;
  m_regionUsed += n;
  return (offset << kLengthBits) | n;
}

bool CLStringList::StoreBytes(std::string_view s, std::uint64_t* ref) {
  std::size_t n = std::min(s.size(), kMaxString);
  *ref = 0;
  if (n == 0) return true;
  // Opening a region leaves the others where they are, so s may point into this same list.
  char* dst = ReserveBytes(n);
  if (!dst) return false;
  std::memcpy(dst, s.data(), n);
  *ref = CommitBytes(n);
  return true;
}

// pos must name a line in the list. An empty line returns before Bytes looks up a region, as there
// may be none.
std::string_view CLStringList::GetAt(POSITION pos) const {
  const Node& node = NodeAt(pos.node);
  std::size_t n = node.ref & kLengthMask;
  return n == 0 ? std::string_view() : std::string_view(Bytes(node.ref), n);
}

// pos turns null after the tail, which ends a loop that runs while pos is set.
std::string_view CLStringList::GetNext(POSITION& pos) const {
  std::string_view s = GetAt(pos);
  pos.node = NodeAt(pos.node).next;
  return s;
}

std::string_view CLStringList::GetPrev(POSITION& pos) const {
  std::string_view s = GetAt(pos);
  pos.node = NodeAt(pos.node).prev;
  return s;
}

// Sets the new node's own links and the count; the caller links the neighbours. Returns 0, with
// the list unchanged, when no block can be had.
std::uint32_t CLStringList::NewNode(std::uint32_t prev, std::uint32_t next) {
  std::uint32_t n = m_pNodeFree;
  if (n) {
    m_pNodeFree = NodeAt(n).next;
  } else {
    // Fresh nodes come in block order, the block's first node first.
    if ((m_nextUnused & m_blockMask) == 0 || m_blocks.empty()) {
      // Handles are 32-bit; one more block would reach past them.
      if (m_blocks.size() >= (std::size_t{1} << (32 - m_blockShift)) - 1) return 0;
      void* block =
          m_blockArena.Take(sizeof(Node) * static_cast<std::size_t>(m_nBlockSize), m_budget);
      if (!block) return 0;
      m_blocks.push_back(static_cast<Node*>(block));
      // The block index is the high part of the handle: with 16 nodes to a block, the third block
      // starts at 2 << 4 = 32.
      m_nextUnused = static_cast<std::uint32_t>(m_blocks.size() - 1) << m_blockShift;
      if (m_nextUnused == 0) m_nextUnused = 1;  // handle 0 is the null position
    }
    n = m_nextUnused++;
  }
  Node& node = NodeAt(n);
  node.prev = prev;
  node.next = next;
  node.ref = 0;
  ++m_nCount;
  return n;
}

void CLStringList::FreeNode(std::uint32_t n) {
  NodeAt(n).ref = 0;
  NodeAt(n).next = m_pNodeFree;
  m_pNodeFree = n;
  --m_nCount;
}

POSITION CLStringList::LinkTail(std::uint64_t ref) {
  std::uint32_t n = NewNode(m_pNodeTail, 0);
  if (n == 0) {
    // The bytes are already committed, so without a node they have to be counted dead.
    Discard(ref);
    return {};
  }
  NodeAt(n).ref = ref;
  if (m_pNodeTail)
    NodeAt(m_pNodeTail).next = n;
  else
    m_pNodeHead = n;
  m_pNodeTail = n;
  if (m_bAppendOnly &&
      (m_runs.empty() || m_runs.back().firstNode + (m_nCount - 1 - m_runs.back().firstLine) != n))
    m_runs.push_back({m_nCount - 1, n});
  return {n};
}

POSITION CLStringList::AddTail(std::string_view s) {
  std::uint64_t ref = 0;
  if (!StoreBytes(s, &ref)) return {};
  return LinkTail(ref);
}

char* CLStringList::ReserveTail(std::size_t capacity) {
  // At least one byte is asked for, so that a region exists even for capacity 0; the commit
  // computes its offset from the last region.
  return ReserveBytes(std::min(std::max<std::size_t>(capacity, 1), kMaxString));
}

POSITION CLStringList::CommitTailSlow(std::size_t length) {
  return LinkTail(CommitBytes(length));
}

POSITION CLStringList::InsertAfter(POSITION pos, std::string_view s) {
  // A null position appends too. Past this test the node has a successor, so its next can be
  // followed unchecked.
  if (!pos || pos.node == m_pNodeTail) return AddTail(s);
  std::uint64_t ref = 0;
  if (!StoreBytes(s, &ref)) return {};
  Node& before = NodeAt(pos.node);
  std::uint32_t n = NewNode(pos.node, before.next);
  if (n == 0) {
    Discard(ref);
    return {};
  }
  NodeAt(n).ref = ref;
  NodeAt(NodeAt(n).next).prev = n;
  NodeAt(pos.node).next = n;
  EditedStructure();
  return {n};
}

bool CLStringList::SetAt(POSITION pos, std::string_view s) {
  Node& node = NodeAt(pos.node);
  const std::uint64_t old = node.ref;
  const std::size_t had = old & kLengthMask;
  const std::size_t n = std::min(s.size(), kMaxString);
  if (n <= had && n > 0) {
    // Shrinking in place keeps a freshly loaded document's bytes in line order;
    // the cut tail is dead.
    std::memmove(const_cast<char*>(Bytes(old)), s.data(), n);
    node.ref = (old & ~kLengthMask) | n;
    // Going from 20 bytes to 8 leaves a dead piece of 12 that starts 8 further on; at equal length
    // the piece is empty and Discard ignores it. This follows the copy because Discard may write
    // into the piece, where s may lie.
    Discard(((old >> kLengthBits) + n) << kLengthBits | (had - n));
  } else {
    // An empty s finds no piece here, and StoreBytes then gives it reference 0 without taking
    // room.
    std::uint64_t ref = TakePiece(n);
    if (ref) {
      std::memcpy(const_cast<char*>(Bytes(ref)), s.data(), n);
    } else if (!StoreBytes(s, &ref)) {
      return false;
    }
    node.ref = ref;
    // Only after the copy, since s may point into the old bytes and Discard can overwrite their
    // start.
    Discard(old);
  }
  MaybeCompact();
  return true;
}

void CLStringList::RemoveAt(POSITION pos) {
  std::uint32_t n = pos.node;
  const Node& node = NodeAt(n);
  if (n == m_pNodeHead)
    m_pNodeHead = node.next;
  else
    NodeAt(node.prev).next = node.next;
  if (n == m_pNodeTail)
    m_pNodeTail = node.prev;
  else
    NodeAt(node.next).prev = node.prev;
  // FreeNode clears the reference and overwrites next, so both are used before it. Compaction
  // comes last, when the links and the dead counts agree again.
  Discard(node.ref);
  FreeNode(n);
  EditedStructure();
  MaybeCompact();
}

// The total triggers compaction; the count of each region tells MoveLines when that region is
// empty. The bytes may be overwritten here, so nothing may read them afterwards.
void CLStringList::Discard(std::uint64_t ref) {
  std::size_t n = ref & kLengthMask;
  if (n == 0) return;
  m_regions[ref >> kRegionRefShift].dead += n;
  m_deadBytes += n;
  KeepPiece(ref, n);
}

// Pushes the piece on the chain of its length. A link takes 8 bytes, so lengths 8 to 4096 qualify.
// The link is copied with memcpy because a piece may start at any address.
void CLStringList::KeepPiece(std::uint64_t ref, std::size_t n) {
  if (n < sizeof ref || n > kMaxPiece) return;
  if (m_pieces.empty()) m_pieces.assign(kMaxPiece + 1, 0);
  std::memcpy(const_cast<char*>(Bytes(ref)), &m_pieces[n], sizeof ref);
  m_pieces[n] = ref;
}

// A dead piece of exactly n bytes, live again; 0 when there is none.
std::uint64_t CLStringList::TakePiece(std::size_t n) {
  if (n >= m_pieces.size() || m_pieces[n] == 0) return 0;
  std::uint64_t ref = m_pieces[n];
  // Unlink the piece before the caller writes over the link in its first bytes.
  std::memcpy(&m_pieces[n], Bytes(ref), sizeof ref);
  m_regions[ref >> kRegionRefShift].dead -= n;
  m_deadBytes -= n;
  return ref;
}

// The last region's fill is in m_regionUsed; its used field is not read here.
std::size_t CLStringList::LiveBytes() const {
  std::size_t used = m_regionUsed;
  for (std::size_t i = 0; i + 1 < m_regions.size(); ++i) used += m_regions[i].used;
  return used - m_deadBytes;
}

void CLStringList::MaybeCompact() {
  // Both limits count: with 1 MiB live it takes 4 MiB dead, with 10 MiB live more than 10 MiB.
  if (m_deadBytes < m_compactAt || m_deadBytes <= LiveBytes()) return;
  // After a failure, wait for twice the dead bytes rather than retry at every edit.
  m_compactAt = Compact() ? kCompactMinDead : m_deadBytes * 2;
}

// The sizes of the regions that hold the live lines packed in list order.
std::vector<std::size_t> CLStringList::PlanRegions() const {
  std::vector<std::size_t> sizes;
  std::size_t fill = 0;
  for (std::uint32_t n = m_pNodeHead; n; n = NodeAt(n).next) {
    std::size_t length = NodeAt(n).ref & kLengthMask;
    // A line is never split: with 60 MiB filled, a 5 MiB line closes the region at exactly 60 MiB
    // and goes into the next.
    if (fill + length > kRegionSlot) {
      sizes.push_back(fill);
      fill = 0;
    }
    fill += length;
  }
  if (fill) sizes.push_back(fill);
  return sizes;
}

// Copies the live lines into regions of their own, in list order (which keeps
// lines that follow each other adjacent for the find). Every new region is had
// before a byte moves: when one cannot be had, nothing changes.
bool CLStringList::Compact() {
  std::vector<std::size_t> sizes = PlanRegions();
  if (sizes.size() > kMaxRegions) return false;
  std::vector<Region> fresh;
  fresh.reserve(sizes.size());
  for (std::size_t size : sizes) {
    void* base = AllocateRegion(size, m_budget);
    if (!base) {
      for (const Region& r : fresh) FreeBulk(r.base, r.size);
      return false;
    }
    fresh.push_back({static_cast<char*>(base), size, size});
  }
  MoveLines(fresh);
  for (const Region& r : m_regions) FreeBulk(r.base, r.size);
  m_regions.swap(fresh);
  // The planned sizes have no slack, so the last region is full and the next stored line opens
  // another.
  m_regionUsed = m_regions.empty() ? 0 : m_regions.back().size;
  m_deadBytes = 0;
  // The kept pieces refer to the old regions, and the new ones hold no dead bytes.
  m_pieces.clear();
  return true;
}

// Moves every line's bytes into the planned regions, freeing each old region
// (and nulling its base) as soon as no live byte is left in it.
void CLStringList::MoveLines(const std::vector<Region>& fresh) {
  std::vector<std::size_t> left(m_regions.size());
  auto release = [&](std::size_t r) {
    FreeBulk(m_regions[r].base, m_regions[r].size);
    m_regions[r].base = nullptr;
  };
  for (std::size_t i = 0; i < m_regions.size(); ++i) {
    left[i] = (i + 1 < m_regions.size() ? m_regions[i].used : m_regionUsed) - m_regions[i].dead;
    if (left[i] == 0) release(i);
  }
  RunCopier copy;
  std::size_t k = 0, fill = 0;
  for (std::uint32_t n = m_pNodeHead; n; n = NodeAt(n).next) {
    Node& node = NodeAt(n);
    std::size_t length = node.ref & kLengthMask;
    // An empty line's reference 0 would read as region 0 and could release it a second time.
    if (length == 0) continue;
    // As the sizes are exact, this moves on at the same line where PlanRegions did.
    if (fill + length > fresh[k].size) {
      ++k;
      fill = 0;
    }
    copy.Add(fresh[k].base + fill, Bytes(node.ref), length);
    std::size_t r = node.ref >> kRegionRefShift;
    if ((left[r] -= length) == 0) {
      // The pending range may still have to be read from this region.
      copy.Flush();
      release(r);
    }
    // Rewritten only now, because the old address and region were taken from it above.
    node.ref = ((std::uint64_t{k} << kRegionShift) + fill) << kLengthBits | length;
    fill += length;
  }
  copy.Flush();
}

// Needed when lines change their index other than by appending; SetAt leaves the order alone and
// does not call it. Runs return only after RemoveAll, samples at the next FindIndex that needs
// them.
void CLStringList::EditedStructure() {
  m_bAppendOnly = false;
  m_runs.clear();
  m_bSamplesValid = false;
}

void CLStringList::BuildSamples() const {
  m_samples.clear();
  m_samples.reserve(static_cast<std::size_t>(m_nCount >> kSampleShift) + 1);
  std::int64_t i = 0;
  for (std::uint32_t n = m_pNodeHead; n; ++i) {
    if ((i & (kSampleStep - 1)) == 0) m_samples.push_back(n);
    // Lines whose nodes still follow in handle order (most of them, after a few
    // edits) are counted with independent loads rather than a chase of links.
    const Node* block = m_blocks[n >> m_blockShift];
    std::uint32_t slot = n & m_blockMask;
    std::uint32_t end = std::min<std::uint32_t>(
        m_blockMask, slot + static_cast<std::uint32_t>(kSampleStep - 1 - (i & (kSampleStep - 1))));
    std::uint32_t j = slot;
    while (j < end && block[j].next == n + (j - slot) + 1) ++j;
    i += j - slot;
    n = block[j].next;
  }
  m_bSamplesValid = true;
}

POSITION CLStringList::FindIndex(std::int64_t index) const {
  if (index < 0 || index >= m_nCount) return {};
  if (m_bAppendOnly) {
    auto run = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                [](std::int64_t i, const Run& r) { return i < r.firstLine; });
    --run;
    return {run->firstNode + static_cast<std::uint32_t>(index - run->firstLine)};
  }
  std::uint32_t n;
  std::int64_t steps;
  if (index < kSampleStep) {
    n = m_pNodeHead;
    steps = index;
  } else if (m_nCount - 1 - index < kSampleStep) {
    n = m_pNodeTail;
    for (steps = m_nCount - 1 - index; steps > 0; --steps) n = NodeAt(n).prev;
    return {n};
  } else {
    std::size_t slot = static_cast<std::size_t>(index >> kSampleShift);
    if (!m_bSamplesValid || slot >= m_samples.size()) BuildSamples();
    n = m_samples[slot];
    steps = index & (kSampleStep - 1);
  }
  for (; steps > 0; --steps) n = NodeAt(n).next;
  return {n};
}

// Shifted handles no longer index this list's own blocks, so the nodes are visited by block and
// slot, not by links, and the list must not be read or edited until it is appended.
void CLStringList::RebaseForAppend(std::size_t blocksBefore, std::size_t regionsBefore) {
  // Shifts by the difference to what was applied before; unsigned wrap-around
  // makes a shift back work the same way.
  const std::uint32_t nodeShift =
      static_cast<std::uint32_t>((blocksBefore - m_rebasedBlocks) << m_blockShift);
  const std::uint64_t refShift = static_cast<std::uint64_t>(regionsBefore - m_rebasedRegions)
                                 << (kRegionShift + kLengthBits);
  for (std::size_t b = 0; b < m_blocks.size(); ++b) {
    Node* block = m_blocks[b];
    // The last block counts only the slots handed out: with 16 nodes to a block, m_nextUnused 20
    // gives (19 & 15) + 1 = 4, and 32 gives a full 16.
    std::size_t used = b + 1 < m_blocks.size() ? static_cast<std::size_t>(m_nBlockSize)
                                               : ((m_nextUnused - 1) & m_blockMask) + 1;
    for (std::size_t i = 0; i < used; ++i) {
      Node& node = block[i];
      // Zero means no neighbour or no bytes, so it must stay zero.
      if (node.next) node.next += nodeShift;
      if (node.prev) node.prev += nodeShift;
      if (node.ref & kLengthMask) node.ref += refShift;
    }
  }
  auto shift = [&](std::uint32_t& n) {
    if (n) n += nodeShift;
  };
  shift(m_pNodeHead);
  shift(m_pNodeTail);
  shift(m_pNodeFree);
  m_nextUnused += nodeShift;
  for (Run& r : m_runs) r.firstNode += nodeShift;
  m_rebasedBlocks = blocksBefore;
  m_rebasedRegions = regionsBefore;
  m_pieces.clear();  // their links hold the old references; the bytes stay counted dead
}

bool CLStringList::AppendList(CLStringList& other) {
  if (other.m_nCount == 0) return true;
  // One shift and mask must split the handles of both lists.
  if (other.m_nBlockSize != m_nBlockSize) return false;
  // Other's blocks and regions land right behind this list's, so its numbers must be shifted by
  // exactly these counts.
  if (other.m_rebasedBlocks != m_blocks.size() || other.m_rebasedRegions != m_regions.size())
    other.RebaseForAppend(m_blocks.size(), m_regions.size());
  if (m_regions.size() + other.m_regions.size() > kMaxRegions ||
      ((m_blocks.size() + other.m_blocks.size()) << m_blockShift) > UINT32_MAX)
    return false;
  // Free nodes of other would be lost in its holes; lists built by appending have none.
  if (other.m_pNodeFree) return false;
  m_blocks.insert(m_blocks.end(), other.m_blocks.begin(), other.m_blocks.end());
  m_blockArena.Adopt(other.m_blockArena);
  if (!other.m_regions.empty()) {
    // This list's last region is closed; other's last one takes its place.
    if (!m_regions.empty()) m_regions.back().used = m_regionUsed;
    m_regions.insert(m_regions.end(), other.m_regions.begin(), other.m_regions.end());
    m_regionUsed = other.m_regionUsed;
  }
  // This list's dead pieces remain usable, as its regions keep their indices; other's chains are
  // dropped and their bytes wait for compaction.
  m_deadBytes += other.m_deadBytes;
  if (m_pNodeTail) {
    NodeAt(m_pNodeTail).next = other.m_pNodeHead;
    NodeAt(other.m_pNodeHead).prev = m_pNodeTail;
  } else {
    m_pNodeHead = other.m_pNodeHead;
  }
  m_pNodeTail = other.m_pNodeTail;
  // Fresh nodes continue in other's last block; the slots left in this list's last block stay
  // unused.
  m_nextUnused = other.m_nextUnused;
  if (m_bAppendOnly && other.m_bAppendOnly) {
    // Uses the old m_nCount, which is why the count is added later: behind 3 lines, other's run
    // {0, 17} becomes {3, 17}.
    for (const Run& r : other.m_runs) m_runs.push_back({r.firstLine + m_nCount, r.firstNode});
  } else {
    EditedStructure();
  }
  m_nCount += other.m_nCount;
  m_bSamplesValid = false;
  // Emptied first, so that RemoveAll frees nothing that now belongs to this list.
  other.m_blocks.clear();
  other.m_regions.clear();
  other.m_regionUsed = 0;
  other.m_pNodeHead = other.m_pNodeTail = 0;
  other.m_nCount = 0;
  other.RemoveAll();
  return true;
}

}  // namespace pellora
