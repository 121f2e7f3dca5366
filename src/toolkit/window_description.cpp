/*
 * Turns the text of a window description into a WindowDescription and looks components up in it by
 * name or role. parse_window_description sends each entry to read_window, or to read_component and
 * then add_component; they draw on one Words, so each goes on where the one before stopped. A
 * refused line throws through fail, so no half-read description is returned. Components keep the
 * order of their lines.
 */
#include "toolkit/window_description.h"

#include "toolkit/text_entries.h"

namespace kelda {

namespace {

[[noreturn]] void fail(int line, const std::string& what) {
    throw DescriptionError("window description, line " + std::to_string(line) + ": " + what);
}

// The role of that name, as kRoles holds it; nullptr for none.
const char* role_named(std::string_view name) {
    // Gives back the table's own pointer, which outlives the parsed text and lets with_role
    // compare roles by address.
    for (const char* role : kRoles)
        if (name == role) return role;
    return nullptr;
}

bool parse_visibility(const std::string& word, int line) {
    if (word == "shown") return true;
    if (word == "hidden") return false;
    fail(line, "expected shown or hidden, got '" + word + "'");
}

// The window line: its name, size and caption.
void read_window(WindowDescription& d, int line, Words& words) {
    // Words stays false after its first failed read, so one test covers all four fields.
    if (!(words >> d.name >> d.width >> d.height >> d.caption)) fail(line, "expected: window NAME WIDTH HEIGHT CAPTION");
}

// A component's fields after its kind; false when they are too few or ill-formed.
bool read_component(const std::string& kind, int line, Words& words, ComponentSpec& c) {
    std::string visibility, key;
    if (kind == "picture") {
        c.kind = ComponentKind::Picture;
        if (!(words >> c.name >> c.left >> c.top >> c.width >> c.height >> visibility >> key >> c.file)) return false;
        c.shown = parse_visibility(visibility, line);
        if (key != "keyed" && key != "opaque") fail(line, "expected keyed or opaque, got '" + key + "'");
        c.keyed = key == "keyed";
        return true;
    }
    if (kind == "label") {
        c.kind = ComponentKind::Label;
        if (!(words >> c.name >> c.left >> c.top >> c.width >> c.height >> visibility >> c.font_px >> c.text))
            return false;
        c.shown = parse_visibility(visibility, line);
        return true;
    }
    if (kind == "hotspot") {
        c.kind = ComponentKind::HotSpot;
        c.shown = true;
        if (!(words >> c.name >> c.left >> c.top >> c.width >> c.height)) return false;
        // The role is optional: with no word left the read just turns `words` false, which
        // add_component then takes as the end of the line.
        if (words >> key && !(c.role = role_named(key))) fail(line, "unknown role '" + key + "'");
        return true;
    }
    if (kind == "player") {
        c.kind = ComponentKind::Player;
        return static_cast<bool>(words >> c.name >> c.file);
    }
    if (kind == "timer") {
        c.kind = ComponentKind::Timer;
        if (!(words >> c.name >> c.interval_ms)) return false;
        // A timer falls due every interval: a period of none would never end a tick.
        if (c.interval_ms <= 0) fail(line, "a timer's interval must be at least 1 ms");
        return true;
    }
    fail(line, "unknown kind '" + kind + "'");
}

// Adds a component read from `line`, once nothing is left on the line, its
// size is not negative and its name is its own.
void add_component(WindowDescription& d, ComponentSpec c, int line, Words& words) {
    std::string extra;
    if (words >> extra) fail(line, "unexpected '" + extra + "'");
    if (c.width < 0 || c.height < 0) fail(line, "negative size");
    if (d.find(c.name)) fail(line, "second component named " + c.name);
    d.components.push_back(std::move(c));
}

}  // namespace

// The pointer leads into `components`, so it holds only until that vector changes or the
// description goes.
const ComponentSpec* WindowDescription::find(std::string_view component) const {
    for (const auto& c : components)
        if (c.name == component) return &c;
    return nullptr;
}

const ComponentSpec* WindowDescription::with_role(std::string_view role) const {
    // An unknown role gives a null `named`, which must not be compared: it would equal the null
    // role of a component that has none.
    const char* named = role_named(role);
    for (const auto& c : components)
        if (named && c.role == named) return &c;
    return nullptr;
}

void check_roles(const WindowDescription& d) {
    // with_role gives the first holder, so a second one shows by its different address: with
    // `pause` on components 3 and 7, the check throws at 7.
    for (const ComponentSpec& c : d.components)
        if (c.role && d.with_role(c.role) != &c)
            throw DescriptionError(std::string("window description: two hot-spots of role ") + c.role);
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
        if (kind == "window") return read_window(d, line, words);
        ComponentSpec c;
        if (!read_component(kind, line, words, c)) fail(line, "too few or ill-formed fields for a " + kind);
        add_component(d, std::move(c), line, words);
    });
    // Checked after all entries, so the window line may stand anywhere among them; without one the
    // sizes are still 0.
    if (d.width <= 0 || d.height <= 0) throw DescriptionError("window description: no window line");
    return d;
}

}  // namespace kelda
