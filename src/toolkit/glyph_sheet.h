// The glyphs that labels draw: digits and the full stop at the sizes the window
// uses, pre-rendered from the label face into one sheet with their metrics
// (assets/glyphs.bmp and glyphs.txt), so that no font is needed at run time.
// Loaded by Application::glyphs, at 1:1 when the window is built and at a
// larger scale when its picture set is first wanted.
#pragma once

#include "toolkit/frame.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelda {

struct Glyph {
    char ch = 0;
    int advance = 0;                 // pen advance, whole pixels
    int sx = 0, sy = 0, w = 0, h = 0;  // coverage rectangle on the sheet
    int dx = 0, dy = 0;              // where it goes from (pen x, top of the label box)
};

struct FontSize {
    int px = 0;
    int line = 0;  // height of a label's box
    std::vector<Glyph> glyphs;
    const Glyph* find(char ch) const;
};

class GlyphSheet {
public:
    // `metrics` is glyphs.txt; `sheet` the coverage picture (white = ink).
    // Throws std::runtime_error on a malformed sheet.
    GlyphSheet(std::string_view metrics, const Pixels& sheet);

    const FontSize* size(int px) const;
    // The label box for `text`: advances summed, height of the line.
    int text_width(int px, std::string_view text) const;
    // Paints `g` in black ink at (x, y) of `target`, its coverage as the
    // ink's opacity, only where it falls inside `clip`.
    void draw(const Glyph& g, Pixels& target, int x, int y, const Area& clip) const;

private:
    std::vector<FontSize> sizes_;
    int coverage_width_ = 0;
    std::vector<uint8_t> coverage_;  // the sheet's grey level, 0 none to 255 full ink
};

}  // namespace kelda
