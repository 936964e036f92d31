/*
 * Decodes the typed pairs of kTable into the entries Translate takes, with their lengths, in table
 * order.
 */
#include "translate_table.h"

namespace pellora::bench {

std::vector<TransEntry> DecodedTable() {
  std::vector<TransEntry> table;
  for (const TypedPair& p : kTable) {
    TransEntry e;
    DecodeEscapes(p.oldText, e.szOld, &e.nOldLen);
    DecodeEscapes(p.newText, e.szNew, &e.nNewLen);
    table.push_back(e);
  }
  return table;
}

}  // namespace pellora::bench
