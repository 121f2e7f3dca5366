// Pixels as the toolkit holds them: 32-bit words 0x00RRGGBB, rows top-down,
// in memory of our own. The composer paints the window's frame in this format
// and every backend pushes it to its screen from here, so no platform's
// picture type reaches the composer. Areas are in window pixels at 1:1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelda {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

inline Area intersection(const Area& a, const Area& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline Area bounding(const Area& a, const Area& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline bool overlaps(const Area& a, const Area& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

// A window area in frame pixels at `scale`.
inline Area scaled(const Area& a, int scale) { return {a.x * scale, a.y * scale, a.w * scale, a.h * scale}; }

// v / by for by > 0, rounded towards minus infinity (C++'s division rounds
// towards zero): the window pixel that holds frame or screen pixel v at `by`.
inline int floor_div(int v, int by) { return v >= 0 ? v / by : -((-v + by - 1) / by); }

inline uint32_t rgb_pixel(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// A block of pixels: the window's frame, a decoded picture, the glyphs' ink.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> data;  // width * height words, no padding

    Pixels() = default;
    Pixels(int w, int h) : width(w), height(h), data(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
    uint32_t* row(int y) { return data.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* row(int y) const { return data.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// The window's frame: `scale` frame pixels for each window pixel, so that a
// window area (x, y, w, h) covers (x, y, w, h) * scale of the frame.
struct Frame : Pixels {
    int scale = 1;

    Frame() = default;
    Frame(int window_w, int window_h, int scale_)
        : Pixels(window_w * scale_, window_h * scale_), scale(scale_) {}
};

}  // namespace kelda
