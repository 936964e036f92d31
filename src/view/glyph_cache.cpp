/*
 * Looks glyphs up through a table with one slot for each 16-bit code unit, which Find fills on
 * demand; SetFont sizes and clears it, so it has to run before the first Find.
 */
#include "view/glyph_cache.h"

namespace pellora {

void GlyphCache::SetFont(const QFont& font, const QPaintDevice* device) {
  m_raw = QRawFont::fromFont(device ? QFont(font, device) : font);
  m_table.assign(0x10000, Entry{});
}

bool GlyphCache::Find(char16_t c, quint32* glyph, qreal* advance) const {
  Entry& e = m_table[c];
  if (e.state == 0) {
    // Marked missing first, so a check that fails below leaves an answer later calls reuse.
    e.state = 2;
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    QChar ch(c);
    quint32 index = 0;
    int count = 1;
    if (!surrogate && m_raw.isValid() && m_raw.glyphIndexesForChars(&ch, 1, &index, &count) &&
        count == 1 && index != 0) {
      QPointF step;
      if (m_raw.advancesForGlyphIndexes(&index, &step, 1)) {
        e.glyph = index;
        e.advance = static_cast<float>(step.x());
        e.state = 1;
      }
    }
  }
  *glyph = e.glyph;
  *advance = e.advance;
  return e.state == 1;
}

}  // namespace pellora
