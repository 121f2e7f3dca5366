// kelda-make-glyphs: renders the few characters that Kelda's labels ever show
// into a glyph sheet, so that the game needs no font at run time.
//
//   kelda-make-glyphs SHEET.bmp METRICS.txt SHEET@2x.png METRICS@2x.txt
//                     SHEET@3x.png METRICS@3x.txt SHEET@4x.png METRICS@4x.txt
//
// The first pair is the sheet at 1:1; each further pair is the same sheet
// drawn for a screen as many times as fine as each larger picture set
// (kPictureScales, toolkit/assets.h): the glyphs rendered from the
// face at that multiple of the character heights, in boxes of exactly that
// multiple of the 1:1 boxes (advances, line height and ascent are the 1:1
// ones multiplied), so that a label lies and grows as at 1:1, enlarged.
//
// The score label shows the digits "0" to "9" at a character height of 19
// pixels; the miss marks show "." at 49 pixels; both in the labels' serif face
// ("Times New Roman", found through fontconfig, which substitutes a face with
// the same metrics where that one is missing).
//
// A label's box follows the face's own metrics the way the desktop lays text
// out, not the way SDL2_ttf sizes it: every character advances by its advance
// width in font units scaled to the pixel size and rounded down, and the box is
// (ascent + descent + line gap) scaled and rounded down high, with the ascent
// and descent of the OS/2 table's win metrics and the external leading that
// the hhea line gap leaves beyond them. FreeType reads those numbers; SDL2_ttf
// renders the anti-aliased glyph pictures.
//
// The sheet is a 24-bit BMP (at 1:1) or an 8-bit grey PNG (the larger sheets)
// holding each glyph's coverage as a grey level (white = full ink, black =
// none); the metrics file says where each glyph
// lies on the sheet and where it goes in a label (its format is written at the
// top of the file itself, see write_metrics below).

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "png_writer.h"
#include "toolkit/assets.h"

namespace {

const char* const kFamily = "Times New Roman";

struct SizeRequest {
    int px;            // character height (pixels per em)
    const char* chars; // the characters drawn at this size
};

const SizeRequest kSizes[] = {
    {19, "0123456789"},
    {49, "."},
};

const int kGap = 1; // black pixels between neighbouring glyphs on the sheet

struct Glyph {
    char ch = 0;
    int advance = 0;
    int sheet_x = 0, sheet_y = 0, w = 0, h = 0;
    int dx = 0, dy = 0;                // top-left relative to (pen x, box top)
    std::vector<unsigned char> cover;  // w * h coverage values, row by row
};

struct SizeMetrics {
    int px = 0;
    int line = 0;
    int ascent = 0;
    std::vector<Glyph> glyphs;
};

struct FontFile {
    std::string path;
    int index = 0;
};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Asks fontconfig for the regular, upright, scalable face of the family.
FontFile find_font() {
    if (!FcInit()) fail("fontconfig could not be initialised");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) fail(std::string("fontconfig found no face for \"") + kFamily + "\"");
    FcChar8* file = nullptr;
    FontFile found;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) {
        FcPatternDestroy(match);
        fail("fontconfig's match has no file");
    }
    found.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &found.index) != FcResultMatch) found.index = 0;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        std::printf("kelda-make-glyphs: \"%s\" -> %s (%s)\n", kFamily, found.path.c_str(),
                    reinterpret_cast<const char*>(family));
    FcPatternDestroy(match);
    FcFini();
    return found;
}

// Font-unit metrics of the face, as the desktop's text layout uses them.
struct FaceUnits {
    long units_per_em = 0;
    long ascent = 0;          // OS/2 usWinAscent
    long descent = 0;         // OS/2 usWinDescent (positive, below the baseline)
    long external_leading = 0;
    std::vector<long> advances; // per character of the request, in font units
};

FaceUnits read_face_units(FT_Library lib, const FontFile& font, const char* chars) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, font.path.c_str(), font.index, &face))
        fail("FreeType cannot open " + font.path);
    FaceUnits u;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (!FT_IS_SCALABLE(face) || !os2 || os2->version == 0xFFFF || !hhea) {
        FT_Done_Face(face);
        fail(font.path + " has no OS/2 and hhea metrics");
    }
    u.units_per_em = face->units_per_EM;
    u.ascent = os2->usWinAscent;
    u.descent = os2->usWinDescent;
    // The line gap of hhea counts only as far as it reaches beyond the win
    // ascent and descent: what is left of it is the external leading.
    long hhea_height = long(hhea->Ascender) - long(hhea->Descender);
    u.external_leading = std::max(0L, long(hhea->Line_Gap) - ((u.ascent + u.descent) - hhea_height));
    for (const char* c = chars; *c; ++c) {
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(static_cast<unsigned char>(*c)));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE)) {
            FT_Done_Face(face);
            fail(std::string("the face has no glyph for '") + *c + "'");
        }
        u.advances.push_back(face->glyph->metrics.horiAdvance);
    }
    FT_Done_Face(face);
    return u;
}

long scale_down(long units, int px, long units_per_em) { return units * px / units_per_em; }
long scale_nearest(long units, int px, long units_per_em) {
    return (units * px + units_per_em / 2) / units_per_em;
}

// The glyphs of one size drawn at `factor` times it: the box metrics are
// those of the 1:1 size multiplied, the pictures the face's own at the larger
// size.
SizeMetrics make_size(FT_Library lib, const FontFile& font, const SizeRequest& req, int factor) {
    FaceUnits u = read_face_units(lib, font, req.chars);
    SizeMetrics m;
    m.px = req.px * factor;
    m.line = factor * int(scale_down(u.ascent + u.descent + u.external_leading, req.px, u.units_per_em));
    m.ascent = factor * int(scale_nearest(u.ascent, req.px, u.units_per_em));

    TTF_Font* ttf = TTF_OpenFontIndex(font.path.c_str(), m.px, font.index);
    if (!ttf) fail(std::string("SDL2_ttf cannot open the face: ") + TTF_GetError());
    TTF_SetFontHinting(ttf, TTF_HINTING_NORMAL);
    TTF_SetFontStyle(ttf, TTF_STYLE_NORMAL);
    const int render_baseline = TTF_FontAscent(ttf);

    for (size_t i = 0; req.chars[i]; ++i) {
        const char ch = req.chars[i];
        int minx = 0, maxx = 0, miny = 0, maxy = 0, hinted_advance = 0;
        if (TTF_GlyphMetrics32(ttf, Uint32(static_cast<unsigned char>(ch)), &minx, &maxx, &miny,
                               &maxy, &hinted_advance))
            fail(std::string("SDL2_ttf has no metrics for '") + ch + "'");
        const SDL_Color ink{255, 255, 255, 255}, paper{0, 0, 0, 255};
        SDL_Surface* s = TTF_RenderGlyph32_Shaded(ttf, Uint32(static_cast<unsigned char>(ch)), ink, paper);
        if (!s || !s->format->palette) fail(std::string("SDL2_ttf cannot render '") + ch + "'");
        // The rendered surface puts the pen at its left edge (moved right by a
        // negative left bearing) and the baseline at the font's ascent.
        const int pen_x = minx < 0 ? -minx : 0;
        auto coverage = [s](int x, int y) {
            Uint8 index = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x];
            return s->format->palette->colors[index].r;
        };
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (coverage(x, y)) {
                    x0 = std::min(x0, x); x1 = std::max(x1, x);
                    y0 = std::min(y0, y); y1 = std::max(y1, y);
                }
        if (x1 < 0) fail(std::string("'") + ch + "' renders no ink");
        // The ink must lie within the glyph's own bitmap box, or the pen and
        // baseline above are not where the renderer put them.
        if (x0 < pen_x + minx || x1 >= pen_x + maxx || y0 < render_baseline - maxy ||
            y1 >= render_baseline - miny)
            fail(std::string("'") + ch + "' rendered outside its bitmap box");
        Glyph g;
        g.ch = ch;
        g.advance = factor * int(scale_down(u.advances[i], req.px, u.units_per_em));
        g.w = x1 - x0 + 1;
        g.h = y1 - y0 + 1;
        g.dx = x0 - pen_x;
        g.dy = m.ascent - (render_baseline - y0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) g.cover.push_back(coverage(x, y));
        SDL_FreeSurface(s);
        m.glyphs.push_back(std::move(g));
    }
    TTF_CloseFont(ttf);
    return m;
}

// Lays the glyphs out on the sheet: one row per size, left to right, with a
// black gap between neighbours and between rows. Returns the sheet's size.
SDL_Point lay_out(std::vector<SizeMetrics>& sizes) {
    int width = 0, y = 0;
    for (SizeMetrics& m : sizes) {
        int x = 0, row_height = 0;
        for (Glyph& g : m.glyphs) {
            g.sheet_x = x;
            g.sheet_y = y;
            x += g.w + kGap;
            row_height = std::max(row_height, g.h);
        }
        width = std::max(width, x - kGap);
        y += row_height + kGap;
    }
    return {width, y - kGap};
}

// The 1:1 sheet as a 24-bit BMP; the larger ones as 8-bit grey PNGs.
void write_sheet(const std::vector<SizeMetrics>& sizes, SDL_Point size, const std::string& path, int factor) {
    std::vector<std::uint8_t> grey(size_t(size.x) * size_t(size.y), 0);
    for (const SizeMetrics& m : sizes)
        for (const Glyph& g : m.glyphs)
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    grey[size_t(g.sheet_y + y) * size_t(size.x) + size_t(g.sheet_x + x)] = g.cover[size_t(y * g.w + x)];
    if (factor > 1) {
        const auto png = kelda::png::encode(size.x, size.y, kelda::png::Channels::Grey, grey);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!file.flush()) fail("cannot write " + path);
        return;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 24, SDL_PIXELFORMAT_BGR24);
    if (!sheet) fail(std::string("cannot make the sheet: ") + SDL_GetError());
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            Uint8* p = static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch + x * 3;
            p[0] = p[1] = p[2] = grey[size_t(y) * size_t(size.x) + size_t(x)];
        }
    int rc = SDL_SaveBMP(sheet, path.c_str());
    SDL_FreeSurface(sheet);
    if (rc) fail("cannot write " + path + ": " + SDL_GetError());
}

std::string sheet_name(int factor) { return factor == 1 ? "glyphs.bmp" : "glyphs@" + std::to_string(factor) + "x.png"; }

void write_metrics(const std::vector<SizeMetrics>& sizes, const std::string& path, int factor) {
    const std::string sheet = sheet_name(factor);
    std::ostringstream out;
    out << "# Kelda's label glyphs, made by tools/glyphs/make_glyphs.cpp (do not edit by hand).\n"
        << "# " << sheet << " holds each glyph's anti-aliased coverage as a grey level:\n"
        << (factor == 1 ? "# 255 (white) = full ink, 0 (black) = none; all three channels are equal.\n"
                        : "# 255 (white) = full ink, 0 (black) = none.\n");
    if (factor > 1)
        out << "# Drawn at " << factor << " times the size of glyphs.txt: every size, advance, line\n"
            << "# and ascent is " << factor << " times the one there, so that a label lies and grows\n"
            << "# as at 1:1, enlarged.\n";
    out << "#\n"
           "# Lines are blank, comments from '#', or records of words separated by one space:\n"
           "#\n"
           "#   size PX line LINE ascent ASCENT\n"
           "#     the font at a character height of PX pixels: a label's box is LINE\n"
           "#     pixels high and the baseline lies ASCENT pixels below the box's top.\n"
           "#\n"
           "#   glyph PX C advance ADV sheet X Y W H at DX DY\n"
           "#     character C (one printable, non-space character) at size PX: the pen\n"
           "#     moves ADV pixels to the right; its picture is the W x H rectangle at\n"
        << "#     (X, Y) of " << sheet << ", drawn with its top-left corner at\n"
           "#     (pen x + DX, box top + DY).\n"
           "#\n"
           "# Every glyph line follows the size line of its size. A label's text is laid\n"
           "# out from the pen at the box's left edge; the box is the sum of its\n"
           "# characters' advances wide and LINE high.\n";
    for (const SizeMetrics& m : sizes) {
        out << "size " << m.px << " line " << m.line << " ascent " << m.ascent << "\n";
        for (const Glyph& g : m.glyphs)
            out << "glyph " << m.px << ' ' << g.ch << " advance " << g.advance << " sheet " << g.sheet_x
                << ' ' << g.sheet_y << ' ' << g.w << ' ' << g.h << " at " << g.dx << ' ' << g.dy << "\n";
    }
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    if (!file.flush()) fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    // The 1:1 sheet, then one for each larger picture set's scale.
    std::vector<int> factors{1};
    factors.insert(factors.end(), std::begin(kelda::kPictureScales), std::end(kelda::kPictureScales));
    if (argc != 1 + 2 * static_cast<int>(factors.size())) {
        std::fprintf(stderr, "usage: kelda-make-glyphs SHEET.bmp METRICS.txt, then SHEET@Nx.png METRICS@Nx.txt for N =");
        for (size_t i = 1; i < factors.size(); ++i) std::fprintf(stderr, " %d", factors[i]);
        std::fprintf(stderr, "\n");
        return 2;
    }
    FT_Library lib = nullptr;
    try {
        if (FT_Init_FreeType(&lib)) fail("FreeType could not be initialised");
        if (TTF_Init()) fail(std::string("SDL2_ttf could not be initialised: ") + TTF_GetError());
        const FontFile font = find_font();
        for (size_t i = 0; i < factors.size(); ++i) {
            const int factor = factors[i];
            std::vector<SizeMetrics> sizes;
            for (const SizeRequest& req : kSizes) sizes.push_back(make_size(lib, font, req, factor));
            const SDL_Point sheet_size = lay_out(sizes);
            write_sheet(sizes, sheet_size, argv[1 + 2 * i], factor);
            write_metrics(sizes, argv[2 + 2 * i], factor);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelda-make-glyphs: %s\n", e.what());
        return 1;
    }
    TTF_Quit();
    FT_Done_FreeType(lib);
    return 0;
}
