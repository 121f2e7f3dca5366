#include "toolkit/glyph_sheet.h"

#include "toolkit/text_entries.h"

#include <SDL.h>

#include <stdexcept>

namespace kelda {

namespace {

[[noreturn]] void fail(int line, const std::string& what) {
    throw std::runtime_error("glyph metrics, line " + std::to_string(line) + ": " + what);
}

}  // namespace

const Glyph* FontSize::find(char ch) const {
    for (const Glyph& g : glyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

GlyphSheet::GlyphSheet(std::string_view metrics, SDL_Surface* sheet) {
    if (!sheet) throw std::runtime_error("glyph sheet: no picture");
    for_each_entry(metrics, [&](int line, const std::string& kind, std::istringstream& words) {
        if (kind == "size") {
            FontSize size;
            int ascent = 0;
            if (!(words >> size.px)) fail(line, "size without pixels");
            std::string key;
            while (words >> key) {
                int* out = key == "line" ? &size.line : key == "ascent" ? &ascent : nullptr;
                if (!out || !(words >> *out)) fail(line, "unexpected '" + key + "'");
            }
            if (size.px <= 0 || size.line <= 0) fail(line, "size needs pixels and a line height");
            sizes_.push_back(size);
        } else if (kind == "glyph") {
            int px = 0;
            std::string ch;
            Glyph g;
            std::string k1, k2, k3;
            if (!(words >> px >> ch >> k1 >> g.advance >> k2 >> g.sx >> g.sy >> g.w >> g.h >> k3 >> g.dx >> g.dy) ||
                ch.size() != 1 || k1 != "advance" || k2 != "sheet" || k3 != "at")
                fail(line, "expected: glyph PX CHAR advance A sheet X Y W H at DX DY");
            g.ch = ch[0];
            if (g.sx < 0 || g.sy < 0 || g.w < 0 || g.h < 0 || g.sx + g.w > sheet->w || g.sy + g.h > sheet->h)
                fail(line, "rectangle outside the sheet");
            FontSize* size = nullptr;
            for (FontSize& s : sizes_)
                if (s.px == px) size = &s;
            if (!size) fail(line, "glyph of an undeclared size");
            size->glyphs.push_back(g);
        } else {
            fail(line, "unknown line '" + kind + "'");
        }
    });

    // Ink: black, with the sheet's grey level as coverage.
    SDL_Surface* grey = SDL_ConvertSurfaceFormat(sheet, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!grey) throw std::runtime_error(std::string("glyph sheet: ") + SDL_GetError());
    SDL_LockSurface(grey);
    for (int y = 0; y < grey->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(grey->pixels) + y * grey->pitch);
        for (int x = 0; x < grey->w; ++x) row[x] = (row[x] & 0xFFu) << 24;  // blue channel as alpha, RGB black
    }
    SDL_UnlockSurface(grey);
    SDL_SetSurfaceBlendMode(grey, SDL_BLENDMODE_BLEND);
    ink_ = grey;
}

GlyphSheet::~GlyphSheet() { SDL_FreeSurface(ink_); }

const FontSize* GlyphSheet::size(int px) const {
    for (const FontSize& s : sizes_)
        if (s.px == px) return &s;
    return nullptr;
}

int GlyphSheet::text_width(int px, std::string_view text) const {
    const FontSize* s = size(px);
    if (!s) return 0;
    int width = 0;
    for (char ch : text)
        if (const Glyph* g = s->find(ch)) width += g->advance;
    return width;
}

}  // namespace kelda
