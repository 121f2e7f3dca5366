// Where the window may go: the drivers that SDL is given from the environment,
// the refusal when there is no display at all, and the drivers that SDL may
// come up with (never its off-screen or dummy one unless SDL_VIDEODRIVER asks).
#include "desktop/linux/display_choice.h"

#include <gtest/gtest.h>

namespace kelda {
namespace {

TEST(DisplayChoice, DriversToTryFromTheEnvironment) {
    struct Case {
        const char *display, *wayland, *asked;
        const char* drivers;
        bool refused;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "", true},   // over ssh without X forwarding, from a service
        {"", "", "", "", true},                  // set but empty is not set
        {":0", nullptr, nullptr, "x11", false},
        {nullptr, "wayland-0", nullptr, "wayland", false},
        {":0", "wayland-0", nullptr, "x11,wayland", false},  // SDL's own order: XWayland first
        {nullptr, nullptr, "offscreen", "", false},          // asked for: SDL takes it from its variable
        {nullptr, nullptr, "dummy", "", false},
        {":0", nullptr, "wayland", "", false},
        {nullptr, nullptr, "kmsdrm", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.display ? c.display : "-") << " / " << (c.wayland ? c.wayland : "-")
                                          << " / " << (c.asked ? c.asked : "-"));
        const VideoChoice choice = choose_video(c.display, c.wayland, c.asked);
        EXPECT_EQ(choice.drivers, c.drivers);
        EXPECT_EQ(!choice.refusal.empty(), c.refused) << choice.refusal;
        if (c.refused) {
            EXPECT_NE(choice.refusal.find("no display"), std::string::npos) << choice.refusal;
            EXPECT_EQ(choice.refusal.find('\n'), std::string::npos) << "one line";
        }
    }
}

TEST(DisplayChoice, OnlyTheDriversThatWereAskedForOrPointedAt) {
    struct Case {
        const char* driver;
        const char *display, *wayland, *asked;
        bool allowed;
    };
    const Case cases[] = {
        {"x11", ":0", nullptr, nullptr, true},
        {"offscreen", ":0", nullptr, nullptr, false},  // the X server could not be reached: SDL fell back
        {"offscreen", nullptr, nullptr, nullptr, false},
        {"dummy", ":0", "wayland-0", nullptr, false},
        {"kmsdrm", ":0", nullptr, nullptr, false},
        {"wayland", ":0", nullptr, nullptr, false},    // no WAYLAND_DISPLAY to point at it
        {"wayland", nullptr, "wayland-0", nullptr, true},
        {"x11", ":0", "wayland-0", nullptr, true},
        {"offscreen", nullptr, nullptr, "offscreen", true},  // as the tests ask
        {"dummy", nullptr, nullptr, "dummy", true},
        {"dummy", nullptr, nullptr, "DUMMY", true},          // SDL reads the names in any case
        {"x11", nullptr, nullptr, "wayland,x11", true},     // a list
        {"offscreen", ":0", nullptr, "x11", false},          // asked for another
        {"offscreen", nullptr, nullptr, "offscreenx", false},
        {"", ":0", nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driver_allowed(c.driver, c.display, c.wayland, c.asked), c.allowed)
            << c.driver << " with " << (c.display ? c.display : "-") << " / " << (c.wayland ? c.wayland : "-")
            << " / " << (c.asked ? c.asked : "-");
}

TEST(DisplayChoice, TheReasonNamesWhatCouldNotBeOpened) {
    struct Case {
        const char *display, *wayland, *asked, *detail;
        const char* said;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {":7", nullptr, nullptr, "x11 not available", "DISPLAY=:7 cannot be opened (x11 not available)"},
        {nullptr, "wayland-1", nullptr, "", "WAYLAND_DISPLAY=wayland-1 cannot be opened"},
        {":7", "wayland-1", nullptr, "", "neither DISPLAY=:7 nor WAYLAND_DISPLAY=wayland-1 can be opened"},
        {":7", nullptr, "x11", "x11 not available", "SDL_VIDEODRIVER=x11 gives none (x11 not available)"},
    };
    for (const Case& c : cases) {
        const std::string reason = no_display_reason(c.display, c.wayland, c.asked, c.detail);
        EXPECT_EQ(reason, std::string("there is no display to open the window on: ") + c.said);
    }
}

// A DISPLAY that names another screen than its server's first is refused,
// saying what to set; the first screen, named or not, is no matter.
TEST(DisplayChoice, AnotherScreenThanTheFirstIsRefused) {
    struct Case {
        const char* display;
        const char* says;  // empty: not refused
    };
    const Case cases[] = {
        {":0", ""},
        {":0.0", ""},
        {":1.00", ""},
        {nullptr, ""},
        {"", ""},
        {":0.1", "DISPLAY=:0.1 names screen 1 of its X server, and the window can open only on the first: set DISPLAY=:0 "},
        {"localhost:10.2", "set DISPLAY=localhost:10 "},
        {"[::1]:3.1", "set DISPLAY=[::1]:3 "},
        {":0.x", ""},  // not a screen number: XOpenDisplay's to refuse
    };
    for (const Case& c : cases) {
        const std::string refusal = other_screen_refusal(c.display);
        if (!*c.says)
            EXPECT_EQ(refusal, "") << (c.display ? c.display : "(unset)");
        else
            EXPECT_NE(refusal.find(c.says), std::string::npos) << c.display << ": " << refusal;
    }
}

}  // namespace
}  // namespace kelda
