#include "toolkit/press_areas.h"

#include <algorithm>
#include <utility>

namespace kelda {

namespace {

Area area_of(const ComponentSpec& c) { return {c.left, c.top, c.width, c.height}; }

bool overlap(const Area& a, const Area& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// The case is the first picture, under everything; a picture that overlaps a
// hot-spot is that button's pressed look; every other sprite and label lies
// on the screen, so the box around them all is the play field.
std::vector<Area> press_areas(const WindowDescription& window) {
    std::vector<Area> spots, out;
    for (const ComponentSpec& c : window.components)
        if (c.kind == ComponentKind::HotSpot) spots.push_back(area_of(c));
    out = spots;
    bool first_picture = true;
    Area field{};
    for (const ComponentSpec& c : window.components) {
        if (c.kind != ComponentKind::Picture && c.kind != ComponentKind::Label) continue;
        const Area a = area_of(c);
        if (c.kind == ComponentKind::Picture && std::exchange(first_picture, false)) continue;  // the case
        if (std::any_of(spots.begin(), spots.end(), [&](const Area& s) { return overlap(a, s); })) {
            out.push_back(a);  // a pressed look
            continue;
        }
        if (field.empty()) {
            field = a;
            continue;
        }
        const int right = std::max(field.x + field.w, a.x + a.w), bottom = std::max(field.y + field.h, a.y + a.h);
        field.x = std::min(field.x, a.x);
        field.y = std::min(field.y, a.y);
        field.w = right - field.x;
        field.h = bottom - field.y;
    }
    if (!field.empty()) out.push_back(field);
    return out;
}

}  // namespace kelda
