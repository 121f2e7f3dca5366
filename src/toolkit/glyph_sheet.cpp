/*
 * Reads a font's metrics text into sizes and their glyphs, and keeps the sheet's ink as one
 * coverage byte per pixel. Lines are handled in order, so a size must be declared before its
 * glyphs. Measuring and drawing then work from these tables alone, and the pointers that lookups
 * return point into them.
 */
#include "toolkit/glyph_sheet.h"

#include "toolkit/text_entries.h"

#include <stdexcept>

namespace kelda {

namespace {

// Always throws, so code after a failed check can rely on the condition, as `add_glyph` does when
// it uses `size`.
[[noreturn]] void fail(int line, const std::string& what) {
    throw std::runtime_error("glyph metrics, line " + std::to_string(line) + ": " + what);
}

// A size line: size PX [line HEIGHT] [ascent A].
FontSize read_size(int line, Words& words) {
    FontSize size;
    int ascent = 0;
    if (!(words >> size.px)) fail(line, "size without pixels");
    std::string key;
    while (words >> key) {
        int* out = key == "line" ? &size.line : key == "ascent" ? &ascent : nullptr;
        // An unknown key and a known key without its number both end here, so a bare "line" is
        // reported as unexpected too.
        if (!out || !(words >> *out)) fail(line, "unexpected '" + key + "'");
    }
    if (size.px <= 0 || size.line <= 0) fail(line, "size needs pixels and a line height");
    return size;
}

// A glyph line, added to its size, which an earlier line declared; its
// rectangle must lie on the sheet.
void add_glyph(std::vector<FontSize>& sizes, int line, Words& words, const Pixels& sheet) {
    int px = 0;
    std::string ch;
    Glyph g;
    std::string k1, k2, k3;
    // The character is read as a word, so that anything longer than one byte is refused.
    if (!(words >> px >> ch >> k1 >> g.advance >> k2 >> g.sx >> g.sy >> g.w >> g.h >> k3 >> g.dx >> g.dy) ||
        ch.size() != 1 || k1 != "advance" || k2 != "sheet" || k3 != "at")
        fail(line, "expected: glyph PX CHAR advance A sheet X Y W H at DX DY");
    g.ch = ch[0];
    // `draw` reads the coverage without further bounds checks and relies on this one. On a sheet
    // 100 wide, X 90 with W 10 passes and W 11 fails. Zero width or height is allowed: such a
    // glyph draws nothing but still advances.
    if (g.sx < 0 || g.sy < 0 || g.w < 0 || g.h < 0 || g.sx + g.w > sheet.width || g.sy + g.h > sheet.height)
        fail(line, "rectangle outside the sheet");
    FontSize* size = nullptr;
    for (FontSize& s : sizes)
        if (s.px == px) size = &s;
    if (!size) fail(line, "glyph of an undeclared size");
    size->glyphs.push_back(g);
}

}  // namespace

const Glyph* FontSize::find(char ch) const {
    for (const Glyph& g : glyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

GlyphSheet::GlyphSheet(std::string_view metrics, const Pixels& sheet) {
    for_each_entry(metrics, [&](int line, const std::string& kind, Words& words) {
        if (kind == "size")
            sizes_.push_back(read_size(line, words));
        else if (kind == "glyph")
            add_glyph(sizes_, line, words, sheet);
        else
            fail(line, "unknown line '" + kind + "'");
    });

    // All three channels of the sheet are equal: any one is the coverage.
    coverage_width_ = sheet.width;
    coverage_.resize(sheet.data.size());
    for (size_t i = 0; i < sheet.data.size(); ++i) coverage_[i] = static_cast<uint8_t>(sheet.data[i]);
}

const FontSize* GlyphSheet::size(int px) const {
    for (const FontSize& s : sizes_)
        if (s.px == px) return &s;
    return nullptr;
}

int GlyphSheet::text_width(int px, std::string_view text) const {
    const FontSize* s = size(px);
    if (!s) return 0;
    int width = 0;
    // A character without a glyph adds no width, and an undeclared size measures 0, like empty
    // text.
    for (char ch : text)
        if (const Glyph* g = s->find(ch)) width += g->advance;
    return width;
}

// `x`, `y` is where the top-left corner of the ink goes: the glyph's `dx`, `dy` and advance are
// not applied here.
void GlyphSheet::draw(const Glyph& g, Pixels& target, int x, int y, const Area& clip) const {
    const Area box = intersection({x, y, g.w, g.h}, intersection(clip, {0, 0, target.width, target.height}));
    if (box.empty()) return;
    for (int row = box.y; row < box.y + box.h; ++row) {
        // The ink starts as far into the glyph as clipping cut off. A glyph 8 wide at x = -3 has a
        // box from 0, 5 wide, and reads from `sx` + 3.
        const uint8_t* ink = coverage_.data() + static_cast<size_t>(g.sy + row - y) * static_cast<size_t>(coverage_width_) +
                             static_cast<size_t>(g.sx + box.x - x);
        uint32_t* out = target.row(row) + box.x;
        for (int i = 0; i < box.w; ++i) {
            const uint32_t a = ink[i];
            // Not just a shortcut: the formula below would darken a pixel without ink, taking 200
            // to 200 * 255 >> 8 = 199.
            if (a == 0) continue;
            // Black over the pixel at opacity a/255, each channel scaled by
            // (255 - a) / 256 and truncated: full ink is black.
            const uint32_t keep = 255 - a, p = out[i];
            // With coverage 128, `keep` is 127 and a channel of 200 becomes 25400 >> 8 = 99.
            out[i] = ((p >> 16 & 0xFF) * keep >> 8) << 16 | ((p >> 8 & 0xFF) * keep >> 8) << 8 | ((p & 0xFF) * keep >> 8);
        }
    }
}

}  // namespace kelda
