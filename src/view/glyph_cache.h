#pragma once

#include <QFont>
#include <QRawFont>
#include <cstdint>
#include <vector>

namespace pellora {

// The glyph and advance of every character the display font has, looked up
// once per font and device: a line made only of such characters is drawn as
// a run of glyphs, with no text shaping.
class GlyphCache {
 public:
  // Glyphs and advances of font at device's resolution (null: the screen's).
  void SetFont(const QFont& font, const QPaintDevice* device);
  // False when the font has no glyph of its own for c (or c is half of a
  // surrogate pair): lines holding such characters take the shaping path.
  bool Find(char16_t c, quint32* glyph, qreal* advance) const;
  const QRawFont& RawFont() const { return m_raw; }

 private:
  struct Entry {
    quint32 glyph = 0;
    float advance = 0;
    std::uint8_t state = 0;  // 0 not looked up, 1 found, 2 missing
  };
  QRawFont m_raw;
  mutable std::vector<Entry> m_table;
};

}  // namespace pellora
