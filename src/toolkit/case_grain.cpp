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

uint32_t with_channels(int r, int g, int b) {
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// Which same-grain area holds each 1:1 pixel (the last that does), or -1,
// over one column and one row more than the case: the flecks just past its
// right and bottom edges reach into it too.
class AreaMap {
public:
    AreaMap(const std::vector<Area>& areas, int w, int h) : width_(w + 1), at_(size_t(w + 1) * size_t(h + 1), -1) {
        for (size_t i = 0; i < areas.size(); ++i) {
            const Area a = intersection(areas[i], {0, 0, w + 1, h + 1});
            for (int y = a.y; y < a.y + a.h; ++y)
                for (int x = a.x; x < a.x + a.w; ++x) at_[size_t(y) * size_t(width_) + size_t(x)] = int(i);
        }
    }
    int operator()(int x, int y) const { return at_[size_t(y) * size_t(width_) + size_t(x)]; }

private:
    int width_;
    std::vector<int> at_;
};

struct Fleck {
    double x, y;  // its centre, in 1:1 pixels
    int shift;
    int column, area;  // its 1:1 pixel's column and same-grain area
};

// std::lround written out, so that it is inlined: halves away from zero. The
// fraction x - trunc(x) is exact for every value here.
int round_half_away(double x) {
    const double whole = double(static_cast<long long>(x));
    const double fraction = x - whole;
    return int(whole) + (fraction >= 0.5) - (fraction <= -0.5);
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

void CaseGrain::apply(Pixels& plastic, int factor) const { apply(plastic, factor, nullptr); }

void CaseGrain::speckle(const RgbaPixels& ungrained, int factor, Pixels& out) const {
    out = Pixels(ungrained.width, ungrained.height);
    apply(out, factor, ungrained.rgba.data());
}

void CaseGrain::apply(Pixels& plastic, int factor, const uint8_t* ungrained) const {
    const int w = plastic.width / factor, h = plastic.height / factor;
    const AreaMap area_of(areas_, w, h);
    // Grain and fleck coordinates: inside an area, from the area's corner.
    auto local = [&](int area, int x, int y, int scale, int& gx, int& gy) {
        gx = x;
        gy = y;
        if (area < 0) return;
        gx = x - areas_[size_t(area)].x * scale + 1000;
        gy = y - areas_[size_t(area)].y * scale + 1000;
    };

    if (factor == 1) {
        for (int y = 0; y < h; ++y) {
            uint32_t* row = plastic.row(y);
            for (int x = 0; x < w; ++x) {
                int gx, gy;
                local(area_of(x, y), x, y, 1, gx, gy);
                const uint32_t hv = hash(kSeed, gx, gy);
                const int d = int(hv & 7) - 4 + fleck_shift(hv);
                const uint32_t p = row[x];
                auto shift = [&](int v) { return v + d * v / 215; };
                row[x] = with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
            }
        }
        return;
    }

    // Each 1:1 pixel's fleck, if it has one, row by row; one column and one
    // row past the case too.
    constexpr double kRadius = 0.56, kNudge = 0.25;
    std::vector<Fleck> flecks;
    std::vector<size_t> row_start(size_t(h) + 2);
    for (int y = 0; y <= h; ++y) {
        row_start[size_t(y)] = flecks.size();
        for (int x = 0; x <= w; ++x) {
            int gx, gy;
            local(area_of(x, y), x, y, 1, gx, gy);
            const uint32_t hv = hash(kSeed, gx, gy);
            const int shift = fleck_shift(hv);
            if (!shift) continue;
            flecks.push_back({x + 0.5 + ((hv >> 16 & 255) / 255.0 - 0.5) * 2 * kNudge,
                              y + 0.5 + ((hv >> 24 & 255) / 255.0 - 0.5) * 2 * kNudge, shift, x, area_of(x, y)});
        }
    }
    row_start[size_t(h) + 1] = flecks.size();
    // A fleck shades a pixel closer to its centre than this, in 1:1 pixels;
    // the small margin keeps every pixel that it shades at all.
    const double reach = kRadius + 0.5 / factor + 1e-9, reach2 = reach * reach;

    // The plastic is a few flat colours: the last one's eight grain shifts
    // are kept.
    uint32_t shifted_from = 0xffffffffu;
    std::array<uint32_t, 8> shifted{};
    auto plain = [&](uint32_t p, int grain) {
        if (p != shifted_from) {
            shifted_from = p;
            for (int g = 0; g < 8; ++g) {
                auto shift = [&](int level) { return level + round_half_away(double(g - 4) * level / 215); };
                shifted[size_t(g)] = with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
            }
        }
        return shifted[size_t(grain)];
    };

    const uint32_t grain_seed = kSeed + uint32_t(factor - 1) * 0x9e3779b9u;
    const int width = w * factor;
    std::vector<int> offset(2 * size_t(w));  // for each cell of a row, from a pixel to its grain coordinates
    std::vector<uint16_t> cell_of(static_cast<size_t>(width));  // each pixel's column at 1:1
    for (int x = 0; x < width; ++x) cell_of[size_t(x)] = uint16_t(x / factor);
    // For each cell (1:1 pixel) of a row, the flecks of its own area among
    // the 3 x 3 around it, in rows and columns from its top left.
    constexpr int kAround = 9;
    std::vector<uint32_t> near(size_t(w) * kAround);
    std::vector<uint8_t> nears(static_cast<size_t>(w));
    for (int cy = 0; cy < h; ++cy) {
        for (int cx = 0; cx < w; ++cx) local(area_of(cx, cy), 0, 0, factor, offset[2 * size_t(cx)], offset[2 * size_t(cx) + 1]);
        std::fill(nears.begin(), nears.end(), uint8_t(0));
        for (int y = std::max(cy - 1, 0); y <= cy + 1; ++y)
            for (size_t i = row_start[size_t(y)]; i < row_start[size_t(y) + 1]; ++i) {
                const Fleck& f = flecks[i];
                for (int cx = std::max(f.column - 1, 0); cx <= std::min(f.column + 1, w - 1); ++cx)
                    if (area_of(cx, cy) == f.area) near[size_t(cx) * kAround + nears[size_t(cx)]++] = uint32_t(i);
            }

        for (int y = cy * factor; y < (cy + 1) * factor; ++y) {
            uint32_t* row = plastic.row(y);
            const uint8_t* from = ungrained ? ungrained + size_t(y) * size_t(width) * 4 : nullptr;
            const double v = (y + 0.5) / factor;
            for (int x = 0; x < width; ++x) {
                uint32_t p;
                int under = 0;
                if (from) {
                    const uint8_t* in = from + size_t(x) * 4;
                    p = rgb_pixel(in[0], in[1], in[2]);
                    under = in[3];
                    if (under == 255) {
                        row[x] = p;
                        continue;
                    }
                } else {
                    p = row[x];
                }
                const size_t cx = cell_of[size_t(x)];
                const int g = int(hash(grain_seed, x + offset[2 * cx], y + offset[2 * cx + 1]) & 7);
                const uint32_t* first = near.data() + cx * kAround;
                const uint32_t* last = first + nears[cx];
                double shade = 0;
                bool shaded = false;
                if (first != last) {
                    const double u = (x + 0.5) / factor;
                    for (const uint32_t* i = first; i != last; ++i) {
                        const Fleck& f = flecks[*i];
                        const double dx = u - f.x, dy = v - f.y, d2 = dx * dx + dy * dy;
                        if (d2 >= reach2) continue;
                        shade += f.shift * std::clamp((kRadius - std::sqrt(d2)) * factor + 0.5, 0.0, 1.0);
                        shaded = true;
                    }
                }
                if (!shaded && under == 0) {
                    row[x] = plain(p, g);
                    continue;
                }
                // Where the print lies partly over the plastic, the shift is
                // that of the plastic that shows.
                const double d = (g - 4) + shade;
                const int bare = 255 - under;
                auto shift = [&](int level) {
                    return level + round_half_away(under ? d * level / 215 * bare / 255 : d * level / 215);
                };
                row[x] = with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
            }
        }
    }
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
