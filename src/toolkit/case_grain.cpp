#include "toolkit/case_grain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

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
};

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

void CaseGrain::apply(Pixels& plastic, int factor, const RgbaPixels* print) const {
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

    // The shift of each level by each plain grain value (no fleck near).
    std::array<std::array<uint8_t, 256>, 8> plain{};
    for (int g = 0; g < 8; ++g)
        for (int v = 0; v < 256; ++v)
            plain[size_t(g)][size_t(v)] = uint8_t(std::clamp(v + int(std::lround(double(g - 4) * v / 215)), 0, 255));

    // Each 1:1 pixel's fleck, if it has one.
    constexpr double kRadius = 0.56, kNudge = 0.25;
    std::vector<Fleck> fleck_at(size_t(w + 1) * size_t(h + 1));
    for (int y = 0; y <= h; ++y)
        for (int x = 0; x <= w; ++x) {
            int gx, gy;
            local(area_of(x, y), x, y, 1, gx, gy);
            const uint32_t hv = hash(kSeed, gx, gy);
            Fleck& f = fleck_at[size_t(y) * size_t(w + 1) + size_t(x)];
            f.shift = fleck_shift(hv);
            f.x = x + 0.5 + ((hv >> 16 & 255) / 255.0 - 0.5) * 2 * kNudge;
            f.y = y + 0.5 + ((hv >> 24 & 255) / 255.0 - 0.5) * 2 * kNudge;
        }
    // A fleck shades a pixel closer to its centre than this, in 1:1 pixels;
    // the small margin keeps every pixel that it shades at all.
    const double reach = kRadius + 0.5 / factor + 1e-9, reach2 = reach * reach;

    const uint32_t grain_seed = kSeed + uint32_t(factor - 1) * 0x9e3779b9u;
    std::vector<uint32_t> starts(size_t(w) + 1);
    std::vector<Fleck> near;  // for each cell of the row, the flecks that may shade it, in order
    for (int cy = 0; cy < h; ++cy) {
        near.clear();
        for (int cx = 0; cx < w; ++cx) {
            starts[size_t(cx)] = uint32_t(near.size());
            const int area = area_of(cx, cy);
            for (int y = cy - 1; y <= cy + 1; ++y)
                for (int x = cx - 1; x <= cx + 1; ++x) {
                    if (x < 0 || y < 0 || area_of(x, y) != area) continue;
                    const Fleck& f = fleck_at[size_t(y) * size_t(w + 1) + size_t(x)];
                    if (f.shift) near.push_back(f);
                }
        }
        starts[size_t(w)] = uint32_t(near.size());

        for (int y = cy * factor; y < (cy + 1) * factor; ++y) {
            uint32_t* row = plastic.row(y);
            const uint8_t* alpha = print ? print->rgba.data() + size_t(y) * size_t(print->width) * 4 + 3 : nullptr;
            const double v = (y + 0.5) / factor;
            for (int cx = 0; cx < w; ++cx) {
                const int area = area_of(cx, cy);
                const Fleck* first = near.data() + starts[size_t(cx)];
                const Fleck* last = near.data() + starts[size_t(cx) + 1];
                for (int x = cx * factor; x < (cx + 1) * factor; ++x) {
                    if (alpha && alpha[size_t(x) * 4] == 255) continue;
                    int gx, gy;
                    local(area, x, y, factor, gx, gy);
                    const int grain = int(hash(grain_seed, gx, gy) & 7);
                    const uint32_t p = row[x];
                    double flecks = 0;
                    bool shaded = false;
                    if (first != last) {
                        const double u = (x + 0.5) / factor;
                        for (const Fleck* f = first; f != last; ++f) {
                            const double dx = u - f->x, dy = v - f->y, d2 = dx * dx + dy * dy;
                            if (d2 >= reach2) continue;
                            flecks += f->shift * std::clamp((kRadius - std::sqrt(d2)) * factor + 0.5, 0.0, 1.0);
                            shaded = true;
                        }
                    }
                    if (!shaded) {
                        const auto& by = plain[size_t(grain)];
                        row[x] = uint32_t(by[channel(p, 16)]) << 16 | uint32_t(by[channel(p, 8)]) << 8 |
                                 by[channel(p, 0)];
                        continue;
                    }
                    const double d = (grain - 4) + flecks;
                    auto shift = [&](int level) { return level + int(std::lround(d * level / 215)); };
                    row[x] = with_channels(shift(channel(p, 16)), shift(channel(p, 8)), shift(channel(p, 0)));
                }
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
