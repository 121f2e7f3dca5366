// The window's description: the parsed form of assets/window.txt, the list of
// every component in stacking order. Read once at start-up by SpriteScreen and
// the form; read by the asset tools and tests to check pictures against it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelda {

enum class ComponentKind { Picture, Label, HotSpot, Player, Timer };

// The roles a hot-spot may have, each for at most one: the buttons that the
// platforms press for the player ("game" for a pad's Start and the F2 key;
// the four also as the page's own buttons) and the big red buttons that a
// touch on them also holds as the arrow keys ("right", "left").
constexpr const char* kRoles[] = {"game", "pause", "sound", "exit", "right", "left"};

struct ComponentSpec {
    ComponentKind kind = ComponentKind::Picture;
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;
    bool shown = false;     // visibility at start (pictures, labels; hot-spots are always shown)
    bool keyed = false;     // picture leaves out the colour of its bottom-left pixel
    std::string file;       // picture file, or a player's wave file
    int font_px = 0;        // label font's character height
    std::string text;       // label text at start
    int interval_ms = 0;    // timer period
    const char* role = nullptr;  // a hot-spot's part in what the platforms press for the player (of kRoles)
};

struct WindowDescription {
    std::string name;       // the form's name
    std::string caption;
    int width = 0, height = 0;
    std::vector<ComponentSpec> components;  // stacking order, bottom first

    const ComponentSpec* find(std::string_view component) const;
    // The (first) hot-spot of that role (the roles: kRoles); nullptr when none has it.
    const ComponentSpec* with_role(std::string_view role) const;
    // Distinct picture files, in order of first use.
    std::vector<std::string> picture_files() const;
};

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the text form; throws DescriptionError naming the line on any fault.
WindowDescription parse_window_description(std::string_view text);

// Throws DescriptionError when two hot-spots have the same role: the embedder
// refuses such a description as it builds the program (the program itself
// takes the first).
void check_roles(const WindowDescription& description);

}  // namespace kelda
