#include "toolkit/case_grain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

// The grain must come out the same to the bit on every build and platform
// (the desktop, the module in the browser, the picture maker): only the basic
// operations and sqrt of IEEE doubles are used, which round the same
// everywhere, and this file is compiled without fused multiply-adds.

namespace kelda {

namespace {

constexpr uint32_t kSeed = 0x4b454c44;  // "KELD"

uint32_t mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

uint32_t hash(uint32_t seed, int x, int y) { return mix(seed ^ mix(uint32_t(x) * 0x9e3779b1u + uint32_t(y))); }

// The shift of a fleck at a 1:1 pixel whose hash is `h`; 0 for most pixels.
int fleck_shift(uint32_t h) {
    const uint32_t fleck = (h >> 8) & 63;
    return fleck < 3 ? -22 : fleck < 5 ? -12 : fleck < 7 ? 10 : 0;
}

uint8_t channel(uint32_t p, int shift) { return uint8_t(p >> shift); }

// An RGBA pixel's four bytes read as one little-endian word (red lowest), as
// a pixel of ours.
uint32_t from_word(uint32_t w) { return (w & 0xff) << 16 | (w & 0xff00) | (w >> 16 & 0xff); }

// Four bytes as one little-endian word, on any machine.
uint32_t word_at(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t with_channels(int r, int g, int b) {
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// Which same-grain area holds each 1:1 pixel (the last that does), or -1,
// over the pixels `over` (which may reach one column and one row past the
// case: the flecks just past its right and bottom edges reach into it too).
class AreaMap {
public:
    AreaMap(const std::vector<Area>& areas, Area over)
        : x0_(over.x), y0_(over.y), width_(over.w), at_(size_t(over.w) * size_t(over.h), -1) {
        for (size_t i = 0; i < areas.size(); ++i) {
            const Area a = intersection(areas[i], over);
            for (int y = a.y; y < a.y + a.h; ++y)
                for (int x = a.x; x < a.x + a.w; ++x) at_[index(x, y)] = int(i);
        }
    }
    int operator()(int x, int y) const { return at_[index(x, y)]; }

private:
    size_t index(int x, int y) const { return size_t(y - y0_) * size_t(width_) + size_t(x - x0_); }
    int x0_, y0_, width_;
    std::vector<int> at_;
};

// The grain and fleck coordinates of pixel (x, y) of a case drawn at
// `scale`: its own, or inside a same-grain area (`area` >= 0) from the area's
// corner, so that a pressed look has the same grain at each of its places.
void grain_place(const std::vector<Area>& areas, int area, int x, int y, int scale, int& gx, int& gy) {
    gx = x;
    gy = y;
    if (area < 0) return;
    gx = x - areas[size_t(area)].x * scale + 1000;
    gy = y - areas[size_t(area)].y * scale + 1000;
}

// std::lround written out, so that it is inlined: halves away from zero. The
// fraction x - trunc(x) is exact for every value here.
int round_half_away(double x) {
    const double whole = double(static_cast<long long>(x));
    const double fraction = x - whole;
    return int(whole) + (fraction >= 0.5) - (fraction <= -0.5);
}

// A fleck shades a pixel closer to its centre than this, in 1:1 pixels; it
// lies up to kNudge off its pixel's centre.
constexpr double kRadius = 0.56, kNudge = 0.25;
// The fine grain: one hash for each run of this many pixels of a row.
constexpr unsigned kRun = 8;
// A cell (a 1:1 pixel) is shaded by at most the flecks of the 3 x 3 around it.
constexpr int kAround = 9;

struct Fleck {
    double x, y;  // its centre, in 1:1 pixels
    int shift;
};

// A cell of a row (its column in the part being speckled) that a fleck shades.
struct Touch {
    int cell;
    uint32_t fleck;
};

// The flecks that reach into a part `place` of a case of w x h 1:1 pixels
// drawn at `factor` times, and for each row of its cells, the cells that
// each fleck shades any pixel of, in raster order.
struct PartFlecks {
    std::vector<Fleck> flecks;
    std::vector<std::vector<Touch>> touches;  // by row of `place`
    double reach2;  // the square of a fleck's reach, in 1:1 pixels
};

// The fleck of the 1:1 pixel (x, y), which lies in the same-grain area
// `area` (or none, -1), if it has one: false for most pixels.
bool fleck_at(const std::vector<Area>& areas, int area, int x, int y, Fleck& out) {
    int gx, gy;
    grain_place(areas, area, x, y, 1, gx, gy);
    const uint32_t hv = hash(kSeed, gx, gy);
    const int shift = fleck_shift(hv);
    if (!shift) return false;
    out = {x + 0.5 + ((hv >> 16 & 255) / 255.0 - 0.5) * 2 * kNudge,
           y + 0.5 + ((hv >> 24 & 255) / 255.0 - 0.5) * 2 * kNudge, shift};
    return true;
}

// How far `centre` lies, along one axis, from the nearest pixel centre of
// the cell `cell` (in 1:1 pixels), whose pixel centres lie `inset` inside
// its edges: 0 when it lies between them.
double gap_to_cell(double centre, int cell, double inset) {
    if (centre < cell + inset) return cell + inset - centre;
    if (centre > cell + 1 - inset) return centre - (cell + 1 - inset);
    return 0;
}

// Lists the fleck `f` (number `index`) of the 1:1 pixel (x, y) of `area`
// under each cell of `place` among the 3 x 3 around that pixel that lies in
// the same area and has a pixel centre within its reach.
void touch_cells(const Fleck& f, uint32_t index, int x, int y, int area, const AreaMap& area_of, Area place,
                 double inset, PartFlecks& out) {
    for (int cy = std::max(y - 1, place.y); cy <= std::min(y + 1, place.y + place.h - 1); ++cy) {
        const double dy = gap_to_cell(f.y, cy, inset);
        if (dy * dy >= out.reach2) continue;
        for (int cx = std::max(x - 1, place.x); cx <= std::min(x + 1, place.x + place.w - 1); ++cx) {
            if (area_of(cx, cy) != area) continue;
            const double dx = gap_to_cell(f.x, cx, inset);
            if (dx * dx + dy * dy >= out.reach2) continue;
            out.touches[size_t(cy - place.y)].push_back({cx - place.x, index});
        }
    }
}

// The flecks of the 1:1 pixels of `place` and one around it (one column and
// one row past the case too: a fleck just past an edge reaches into it); a
// fleck touches a cell of its own area among the 3 x 3 around it.
PartFlecks flecks_of(const std::vector<Area>& areas, const AreaMap& area_of, Area place, Area around, int factor) {
    PartFlecks out;
    // The small margin keeps every pixel that a fleck shades at all.
    const double reach = kRadius + 0.5 / factor + 1e-9;
    out.reach2 = reach * reach;
    // The pixel centres of a cell lie this far inside its edges.
    const double inset = 0.5 / factor;
    out.touches.resize(static_cast<size_t>(place.h));
    for (int y = around.y; y < around.y + around.h; ++y)
        for (int x = around.x; x < around.x + around.w; ++x) {
            const int area = area_of(x, y);
            Fleck f{};
            if (!fleck_at(areas, area, x, y, f)) continue;
            touch_cells(f, uint32_t(out.flecks.size()), x, y, area, area_of, place, inset, out);
            out.flecks.push_back(f);
        }
    return out;
}

// For one row of cells, the flecks that shade each cell, and the cells that
// have any; kept from row to row, so that no row allocates.
class RowFlecks {
public:
    explicit RowFlecks(int cells) : near_(size_t(cells) * kAround), nears_(static_cast<size_t>(cells)) {
        flecked_.reserve(static_cast<size_t>(cells));
    }
    void take(const std::vector<Touch>& touches) {
        for (const int c : flecked_) nears_[size_t(c)] = 0;
        flecked_.clear();
        for (const Touch& t : touches) {
            const size_t c = size_t(t.cell);
            if (!nears_[c]) flecked_.push_back(t.cell);
            near_[c * kAround + nears_[c]++] = t.fleck;
        }
    }
    const std::vector<int>& flecked() const { return flecked_; }
    const uint32_t* first(int cell) const { return near_.data() + size_t(cell) * kAround; }
    const uint32_t* last(int cell) const { return first(cell) + nears_[size_t(cell)]; }

private:
    std::vector<uint32_t> near_;
    std::vector<uint8_t> nears_;
    std::vector<int> flecked_;
};

// A run of a row's pixels whose grain coordinates are the pixel's plus
// (ox, oy): the cells of one same-grain area, or of none.
struct Stretch {
    int from, to, ox, oy;
};

// The row of cells `cy` of `place` in stretches of the same grain coordinates.
void stretches_of(const std::vector<Area>& areas, const AreaMap& area_of, Area place, int cy, int factor,
                  std::vector<Stretch>& out) {
    out.clear();
    for (int c = 0; c < place.w;) {
        int ox, oy;
        const int area = area_of(place.x + c, cy);
        grain_place(areas, area, 0, 0, factor, ox, oy);
        int end = c + 1;
        while (end < place.w && area_of(place.x + end, cy) == area) ++end;
        out.push_back({c * factor, end * factor, ox + place.x * factor, oy});
        c = end;
    }
}

// A pixel's colour shifted by its grain `g` (0 to 7) and the flecks' shade;
// where the print lies partly over the plastic (`under` of 255), by the share
// of plastic that shows.
uint32_t speckled(uint32_t p, int under, int g, double shade) {
    const double d = (g - 4) + shade;
    const int bare = 255 - under;
    auto shift = [&](int level) {
        return level + round_half_away(under ? d * level / 215 * bare / 255 : d * level / 215);
    };
    return with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
}

// The bare plastic is a few flat colours: the last one's eight grain shifts
// are kept, by its word as the ungrained case gives it.
class BareShifts {
public:
    uint32_t at(uint32_t word, uint32_t g) {
        if (word != from_) {
            from_ = word;
            const uint32_t p = from_word(word);
            for (int i = 0; i < 8; ++i) {
                auto shift = [&](int level) { return level + round_half_away(double(i - 4) * level / 215); };
                shifted_[size_t(i)] = with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
            }
        }
        return shifted_[g];
    }

private:
    uint32_t from_ = 0xffffffffu;
    std::array<uint32_t, 8> shifted_{};
};

// The plain grain of one row of pixels, stretch by stretch, each pixel as if
// no fleck were near: `in` RGBA (read as one word, red in its low byte and
// alpha in its high one) into `row`, and each pixel's grain into `grain`.
// Each run of kRun pixels, aligned in grain coordinates, takes one hash,
// three bits a pixel: a pixel's grain depends on its grain coordinates
// alone, so a part of the case gets the grain that the whole case has there.
void plain_grain(const std::vector<Stretch>& stretches, uint32_t grain_seed, int case_y, const uint8_t* in,
                 uint32_t* row, uint8_t* grain, BareShifts& bare) {
    auto run_bits = [&](unsigned gx, int gy) { return hash(grain_seed, int(gx / kRun), gy) >> (3 * (gx % kRun)); };
    for (const Stretch& st : stretches) {
        const int gy = case_y + st.oy;
        unsigned gx = unsigned(st.from + st.ox);
        uint32_t bits = run_bits(gx, gy);
        const uint8_t* px = in + size_t(st.from) * 4;
        uint32_t* out = row + st.from;
        uint8_t* gr = grain + st.from;
        for (int n = st.to - st.from; n > 0; --n, ++gx, px += 4) {
            if (gx % kRun == 0) bits = run_bits(gx, gy);
            const uint32_t g = bits & 7;
            bits >>= 3;
            *gr++ = uint8_t(g);
            const uint32_t word = word_at(px);
            if (word < 0x01000000u) {  // bare plastic
                *out++ = bare.at(word, g);
            } else if (word >= 0xff000000u) {  // wholly covered
                *out++ = from_word(word);
            } else {
                *out++ = speckled(from_word(word), int(word >> 24), int(g), 0);
            }
        }
    }
}

// Into `shade`, the shade that the flecks near the cell `c` give the pixel
// centred at (u, v) (in 1:1 pixels of a case drawn at `factor`), each by
// how much of its soft edge covers the pixel; false when none reaches it.
bool pixel_shade(const PartFlecks& part, const RowFlecks& near, int c, double u, double v, int factor,
                 double& shade) {
    bool shaded = false;
    for (const uint32_t* i = near.first(c); i != near.last(c); ++i) {
        const Fleck& f = part.flecks[*i];
        const double dx = u - f.x, dy = v - f.y, d2 = dx * dx + dy * dy;
        if (d2 >= part.reach2) continue;
        shade += f.shift * std::clamp((kRadius - std::sqrt(d2)) * factor + 0.5, 0.0, 1.0);
        shaded = true;
    }
    return shaded;
}

// Over the plain grain of one row of pixels (`case_y` of the case, at
// `factor`), the shade of the flecks near each flecked cell, on the pixels
// that show any plastic.
void fleck_shading(const PartFlecks& part, const RowFlecks& near, Area place, int factor, int case_y,
                   const uint8_t* in, const uint8_t* grain, uint32_t* row) {
    const double v = (case_y + 0.5) / factor;
    for (const int c : near.flecked()) {
        for (int x = c * factor; x < (c + 1) * factor; ++x) {
            const uint8_t* px = in + size_t(x) * 4;
            const int under = px[3];
            if (under == 255) continue;
            const double u = ((place.x * factor + x) + 0.5) / factor;
            double shade = 0;
            if (pixel_shade(part, near, c, u, v, factor, shade))
                row[x] = speckled(rgb_pixel(px[0], px[1], px[2]), under, grain[size_t(x)], shade);
        }
    }
}

// Into `plastic` (already of its size), the part `place` of a case of w x h
// 1:1 pixels drawn at `factor` > 1 times, from `ungrained` (RGBA): row of
// cells by row of cells, the flecks that shade it, then each of its pixel
// rows' plain grain and the flecks' shade over it.
void speckle_part(const std::vector<Area>& areas, Pixels& plastic, int factor, const uint8_t* ungrained, Area place,
                  int w, int h) {
    // The flecks that reach into `place` lie in it or one pixel around it.
    const int fx0 = std::max(place.x - 1, 0), fx1 = std::min(place.x + place.w, w);
    const int fy0 = std::max(place.y - 1, 0), fy1 = std::min(place.y + place.h, h);
    const Area around{fx0, fy0, fx1 - fx0 + 1, fy1 - fy0 + 1};
    const AreaMap area_of(areas, around);
    const PartFlecks part = flecks_of(areas, area_of, place, around, factor);

    const uint32_t grain_seed = kSeed + uint32_t(factor - 1) * 0x9e3779b9u;
    const int width = place.w * factor;
    std::vector<uint8_t> grain(static_cast<size_t>(width));  // a row's grain, 0 to 7
    RowFlecks near(place.w);
    BareShifts bare;
    std::vector<Stretch> stretches;
    for (int cy = place.y; cy < place.y + place.h; ++cy) {
        near.take(part.touches[size_t(cy - place.y)]);
        stretches_of(areas, area_of, place, cy, factor, stretches);
        for (int y = (cy - place.y) * factor; y < (cy - place.y + 1) * factor; ++y) {
            uint32_t* row = plastic.row(y);
            const uint8_t* in = ungrained + size_t(y) * size_t(width) * 4;
            const int case_y = place.y * factor + y;
            plain_grain(stretches, grain_seed, case_y, in, row, grain.data(), bare);
            fleck_shading(part, near, place, factor, case_y, in, grain.data(), row);
        }
    }
}

}  // namespace

const ComponentSpec* case_picture(const WindowDescription& d) {
    for (const ComponentSpec& c : d.components)
        if (c.kind == ComponentKind::Picture && !c.keyed && c.left == 0 && c.top == 0 && c.width == d.width &&
            c.height == d.height)
            return &c;
    return nullptr;
}

std::vector<Area> same_grain_areas(const WindowDescription& d) {
    const ComponentSpec* backdrop = case_picture(d);
    std::map<std::string, int> uses;
    auto is_look = [&](const ComponentSpec& c) {
        return c.kind == ComponentKind::Picture && !c.keyed && &c != backdrop;
    };
    for (const ComponentSpec& c : d.components)
        if (is_look(c)) ++uses[c.file];
    std::vector<Area> out;
    for (const ComponentSpec& c : d.components)
        if (is_look(c) && uses[c.file] > 1) out.push_back({c.left, c.top, c.width, c.height});
    return out;
}

void CaseGrain::apply(Pixels& plastic) const {
    // One hash a pixel gives grain and fleck.
    const int w = plastic.width, h = plastic.height;
    const AreaMap area_of(areas_, {0, 0, w + 1, h + 1});
    for (int y = 0; y < h; ++y) {
        uint32_t* row = plastic.row(y);
        for (int x = 0; x < w; ++x) {
            int gx, gy;
            grain_place(areas_, area_of(x, y), x, y, 1, gx, gy);
            const uint32_t hv = hash(kSeed, gx, gy);
            const int d = int(hv & 7) - 4 + fleck_shift(hv);
            const uint32_t p = row[x];
            auto shift = [&](int v) { return v + d * v / 215; };
            row[x] = with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
        }
    }
}

void CaseGrain::speckle(const RgbaPixels& ungrained, int factor, Pixels& out) const {
    const int w = ungrained.width / factor, h = ungrained.height / factor;
    speckle(ungrained, factor, {0, 0, w, h}, w, h, out);
}

void CaseGrain::speckle(const RgbaPixels& ungrained, int factor, Area place, int case_width, int case_height,
                        Pixels& out) const {
    out.width = ungrained.width;
    out.height = ungrained.height;
    out.data.resize(size_t(ungrained.width) * size_t(ungrained.height));  // every pixel is written
    speckle_part(areas_, out, factor, ungrained.rgba.data(), place, case_width, case_height);
}

void lay_over(Pixels& under, const RgbaPixels& print) {
    const uint8_t* in = print.rgba.data();
    for (uint32_t& p : under.data) {
        const int a = in[3];
        if (a == 255) {
            p = rgb_pixel(in[0], in[1], in[2]);
        } else if (a != 0) {
            auto over = [&](int top, int shift) { return (top * a + int(p >> shift & 255) * (255 - a) + 127) / 255; };
            p = rgb_pixel(uint8_t(over(in[0], 16)), uint8_t(over(in[1], 8)), uint8_t(over(in[2], 0)));
        }
        in += 4;
    }
}

}  // namespace kelda
