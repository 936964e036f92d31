#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellora {

class MemoryBudget;

// A handle to one line of a CLStringList; the null handle is "no position".
struct POSITION {
  std::uint32_t node = 0;
  explicit operator bool() const { return node != 0; }
  bool operator==(const POSITION&) const = default;
};

// The lines of a document as a doubly linked list with stable handles.
//
// Nodes are 16 bytes, taken from blocks of a fixed size and recycled through a
// free chain; their bytes live in large arena regions, so a line costs no heap
// block of its own. The bytes of replaced and removed lines are counted, and
// once they outweigh the live ones a SetAt or RemoveAt copies the live lines
// into fresh regions, so that repeated edits keep memory flat. Before that, a
// SetAt that lengthens a line takes the dead bytes of an earlier line of the
// new length where there are some: repeated replacements that lengthen lines
// (a Replace All pass after pass) then need next to no new memory.
//
// Handles stay valid until their line is removed. Line bytes handed out stay
// valid until the next change to the list: a SetAt or RemoveAt may move the
// bytes of every line (a string passed in may still point into the list).
class CLStringList {
 public:
  // Longest string one node holds; the document keeps its lines far shorter.
  static constexpr std::size_t kMaxString = (1u << 24) - 1;
  // A byte reference is (region << kRegionShift | offset) << kLengthBits | length.
  static constexpr int kRegionShift = 26;
  static constexpr int kLengthBits = 24;
  // Dead bytes below which a list never compacts: copying would cost more
  // than the memory it gives back.
  static constexpr std::size_t kCompactMinDead = std::size_t{4} << 20;

  explicit CLStringList(int blockSize = 10);
  ~CLStringList();
  CLStringList(const CLStringList&) = delete;
  CLStringList& operator=(const CLStringList&) = delete;

  void RemoveAll();
  std::int64_t GetCount() const { return m_nCount; }
  POSITION GetHeadPosition() const { return {m_pNodeHead}; }
  POSITION GetTailPosition() const { return {m_pNodeTail}; }

  std::string_view GetAt(POSITION pos) const;
  std::string_view GetNext(POSITION& pos) const;
  std::string_view GetPrev(POSITION& pos) const;
  POSITION Next(POSITION pos) const { return {NodeAt(pos.node).next}; }
  POSITION Prev(POSITION pos) const { return {NodeAt(pos.node).prev}; }

  // Each returns the null handle when memory or handles run out; the list is
  // then unchanged. Longer strings than kMaxString are cut.
  POSITION AddTail(std::string_view s);
  POSITION InsertAfter(POSITION pos, std::string_view s);
  // Appending lines written in place, without a copy: ReserveTail gives room
  // for capacity bytes (null when out of memory); each CommitTail makes the
  // next length bytes of that room the new last line. No other change may come
  // between a ReserveTail and its CommitTails.
  char* ReserveTail(std::size_t capacity);
  POSITION CommitTail(std::size_t length) {
    if (m_pNodeFree || (m_nextUnused & m_blockMask) == 0 || m_blocks.empty() || length == 0)
      return CommitTailSlow(length);
    // A fresh node of the current block, the common case of a load.
    std::uint32_t n = m_nextUnused++;
    Node& node = NodeAt(n);
    node.ref = (CurrentOffset() << kLengthBits) | length;
    m_regionUsed += length;
    node.next = 0;
    node.prev = m_pNodeTail;
    if (m_pNodeTail)
      NodeAt(m_pNodeTail).next = n;
    else
      m_pNodeHead = n;
    if (m_bAppendOnly && (m_pNodeTail == 0 || m_pNodeTail + 1 != n))
      m_runs.push_back({m_nCount, n});
    m_pNodeTail = n;
    ++m_nCount;
    return {n};
  }
  // Replaces the bytes of one line; the handle stays valid. False when out of memory.
  bool SetAt(POSITION pos, std::string_view s);
  void RemoveAt(POSITION pos);

  // The node of a 0-based index, null when out of range. Constant time on a list
  // built by appending; otherwise through a sampled index rebuilt after edits.
  POSITION FindIndex(std::int64_t index) const;

  // Moves every line of other behind the last line of this list, leaving other
  // empty. RebaseForAppend(*this), run on other beforehand (it may run on
  // another thread), makes this a constant-time splice. False when the handles
  // or regions of both do not fit one list; nothing changes then.
  bool AppendList(CLStringList& other);
  // Renumbers this list's handles and byte references as they will read once
  // appended behind lists holding the given numbers of blocks and regions.
  void RebaseForAppend(std::size_t blocksBefore, std::size_t regionsBefore);
  std::size_t GetRegionCount() const { return m_regions.size(); }
  // Bytes of the regions that hold line bytes, used or not.
  std::size_t GetRegionBytes() const;
  // At most the bytes of new regions that count more strings of length
  // bytes each take; SIZE_MAX when the list could not hold them.
  std::size_t RegionBytesFor(std::size_t count, std::size_t length) const;

  // Blocks of nodes allocated so far (for tests of node reuse).
  std::size_t GetBlockCount() const { return m_blocks.size(); }

  // Charges every region of memory the list allocates from now on to budget
  // (null: to none); a refused charge fails like exhausted memory. A compaction
  // whose regions are refused leaves the list as it was and the edit done.
  void SetBudget(MemoryBudget* budget) { m_budget = budget; }

 private:
  struct Node {
    std::uint32_t next;
    std::uint32_t prev;
    std::uint64_t ref;  // arena offset << 24 | length
  };
  struct Region {
    char* base;
    std::size_t size;
    // Of line regions only: bytes filled (of all but the last, whose fill is
    // m_regionUsed) and bytes of those no line refers to any longer.
    std::size_t used = 0;
    std::size_t dead = 0;
  };
  // Doubling regions of bulk memory for node blocks.
  class BlockArena {
   public:
    ~BlockArena() { Release(); }
    void* Take(std::size_t bytes, MemoryBudget* budget);
    void Release();
    void Adopt(BlockArena& other);

   private:
    std::vector<Region> m_regions;
    std::size_t m_used = 0;
  };

  Node& NodeAt(std::uint32_t n) const { return m_blocks[n >> m_blockShift][n & m_blockMask]; }
  std::uint64_t CurrentOffset() const {
    return ((m_regions.size() - 1) << kRegionShift) + m_regionUsed;
  }
  POSITION CommitTailSlow(std::size_t length);
  std::uint32_t NewNode(std::uint32_t prev, std::uint32_t next);
  void FreeNode(std::uint32_t n);
  bool StoreBytes(std::string_view s, std::uint64_t* ref);
  char* ReserveBytes(std::size_t n);
  std::uint64_t CommitBytes(std::size_t n);
  POSITION LinkTail(std::uint64_t ref);
  const char* Bytes(std::uint64_t ref) const;
  void Discard(std::uint64_t ref);
  void KeepPiece(std::uint64_t ref, std::size_t n);
  std::uint64_t TakePiece(std::size_t n);
  std::size_t LiveBytes() const;
  void MaybeCompact();
  bool Compact();
  void MoveLines(const std::vector<Region>& fresh);
  std::vector<std::size_t> PlanRegions() const;
  void EditedStructure();
  void BuildSamples() const;

  std::uint32_t m_pNodeHead = 0;
  std::uint32_t m_pNodeTail = 0;
  std::int64_t m_nCount = 0;
  std::uint32_t m_pNodeFree = 0;
  std::vector<Node*> m_blocks;
  BlockArena m_blockArena;
  int m_nBlockSize;
  int m_blockShift;
  std::uint32_t m_blockMask;
  std::uint32_t m_nextUnused = 1;  // next never-used node; 0 is the null handle

  std::vector<Region> m_regions;
  std::size_t m_regionUsed = 0;               // bytes used in the last region
  std::size_t m_deadBytes = 0;                // of those used, bytes of replaced or removed lines
  std::size_t m_compactAt = kCompactMinDead;  // dead bytes that make it worth trying to compact
  MemoryBudget* m_budget = nullptr;
  // Dead pieces of line bytes by length, each chain's head here and every
  // piece holding the reference of the next in its first bytes; 0 ends a chain.
  // Pieces too short for a reference, or longer than any document line, are
  // left to compaction.
  static constexpr std::size_t kMaxPiece = 4096;
  std::vector<std::uint64_t> m_pieces;

  // While the list has only been appended to, its nodes lie in runs of
  // consecutive handles: line firstLine + k is node firstNode + k.
  struct Run {
    std::int64_t firstLine;
    std::uint32_t firstNode;
  };
  std::vector<Run> m_runs;
  bool m_bAppendOnly = true;
  // What RebaseForAppend has shifted handles and references by.
  std::size_t m_rebasedBlocks = 0;
  std::size_t m_rebasedRegions = 0;
  // The sampled index, a cache that FindIndex builds: a list is read by one
  // thread at a time (a document's on the GUI thread), so a const read may
  // fill it.
  mutable std::vector<std::uint32_t> m_samples;  // node of every kSampleStep-th line
  mutable bool m_bSamplesValid = false;
};

}  // namespace pellora
