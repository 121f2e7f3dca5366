// The glyphs that labels draw: digits and the full stop at the sizes the window
// uses, pre-rendered from the label face into one sheet with their metrics
// (assets/glyphs.bmp and glyphs.txt), so that no font is needed at run time.
// Loaded by SpriteScreen when the window is built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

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
    GlyphSheet(std::string_view metrics, SDL_Surface* sheet);
    ~GlyphSheet();
    GlyphSheet(const GlyphSheet&) = delete;
    GlyphSheet& operator=(const GlyphSheet&) = delete;

    const FontSize* size(int px) const;
    // The label box for `text`: advances summed, height of the line.
    int text_width(int px, std::string_view text) const;
    // Black ink with the coverage as alpha, ready to blend.
    SDL_Surface* ink() const { return ink_; }

private:
    std::vector<FontSize> sizes_;
    SDL_Surface* ink_ = nullptr;
};

}  // namespace kelda
