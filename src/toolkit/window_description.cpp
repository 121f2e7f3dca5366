#include "toolkit/window_description.h"

#include "toolkit/text_entries.h"

namespace kelda {

namespace {

[[noreturn]] void fail(int line, const std::string& what) {
    throw DescriptionError("window description, line " + std::to_string(line) + ": " + what);
}

bool parse_visibility(const std::string& word, int line) {
    if (word == "shown") return true;
    if (word == "hidden") return false;
    fail(line, "expected shown or hidden, got '" + word + "'");
}

}  // namespace

const ComponentSpec* WindowDescription::find(std::string_view component) const {
    for (const auto& c : components)
        if (c.name == component) return &c;
    return nullptr;
}

std::vector<std::string> WindowDescription::picture_files() const {
    std::vector<std::string> files;
    for (const auto& c : components) {
        if (c.kind != ComponentKind::Picture) continue;
        bool seen = false;
        for (const auto& f : files) seen = seen || f == c.file;
        if (!seen) files.push_back(c.file);
    }
    return files;
}

WindowDescription parse_window_description(std::string_view text) {
    WindowDescription d;
    for_each_entry(text, [&](int line, const std::string& kind, Words& words) {
        ComponentSpec c;
        std::string visibility, key;
        bool ok = false;
        if (kind == "window") {
            ok = static_cast<bool>(words >> d.name >> d.width >> d.height >> d.caption);
            if (!ok) fail(line, "expected: window NAME WIDTH HEIGHT CAPTION");
            return;
        } else if (kind == "picture") {
            c.kind = ComponentKind::Picture;
            ok = static_cast<bool>(words >> c.name >> c.left >> c.top >> c.width >> c.height >>
                                   visibility >> key >> c.file);
            if (ok) {
                c.shown = parse_visibility(visibility, line);
                if (key != "keyed" && key != "opaque")
                    fail(line, "expected keyed or opaque, got '" + key + "'");
                c.keyed = key == "keyed";
            }
        } else if (kind == "label") {
            c.kind = ComponentKind::Label;
            ok = static_cast<bool>(words >> c.name >> c.left >> c.top >> c.width >> c.height >>
                                   visibility >> c.font_px >> c.text);
            if (ok) c.shown = parse_visibility(visibility, line);
        } else if (kind == "hotspot") {
            c.kind = ComponentKind::HotSpot;
            c.shown = true;
            ok = static_cast<bool>(words >> c.name >> c.left >> c.top >> c.width >> c.height);
        } else if (kind == "player") {
            c.kind = ComponentKind::Player;
            ok = static_cast<bool>(words >> c.name >> c.file);
        } else if (kind == "timer") {
            c.kind = ComponentKind::Timer;
            ok = static_cast<bool>(words >> c.name >> c.interval_ms);
        } else {
            fail(line, "unknown kind '" + kind + "'");
        }
        if (!ok) fail(line, "too few or ill-formed fields for a " + kind);
        std::string extra;
        if (words >> extra) fail(line, "unexpected '" + extra + "'");
        if (c.width < 0 || c.height < 0) fail(line, "negative size");
        if (d.find(c.name)) fail(line, "second component named " + c.name);
        d.components.push_back(std::move(c));
    });
    if (d.width <= 0 || d.height <= 0) throw DescriptionError("window description: no window line");
    return d;
}

}  // namespace kelda
