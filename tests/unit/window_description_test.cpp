// The window description's text form: what it reads, and the faults it names.
#include "toolkit/window_description.h"

#include "assets/embedded.h"

#include <gtest/gtest.h>

namespace kelda {
namespace {

// The text has a comment line, a blank line and a trailing comment, none of which may become a
// component: five lines after the window's give components 0 to 4, in the order written.
TEST(WindowDescription, ReadsComponentsInStackingOrderPastCommentsAndBlankLines) {
    const WindowDescription d = parse_window_description(
        "# a window\n\nwindow F 40 30 Cap\n"
        "picture back 0 0 40 30 shown opaque back.bmp  # the case\n"
        "label L 1 2 9 21 hidden 19 0\nhotspot H 3 4 5 6 game\nplayer P 2.wav\ntimer T 50\n");
    EXPECT_EQ(d.caption, "Cap");
    EXPECT_EQ(d.width, 40);
    ASSERT_EQ(d.components.size(), 5u);
    EXPECT_EQ(d.components[0].file, "back.bmp");
    EXPECT_FALSE(d.components[1].shown);
    // The label's line ends in "19 0", and only the last word is its text.
    EXPECT_EQ(d.components[1].text, "0");
    EXPECT_TRUE(d.components[2].shown) << "hot-spots are always shown";
    EXPECT_EQ(d.find("T")->interval_ms, 50);
    // The pointers are compared, so with_role must give the element inside d.components and not a
    // copy; it is valid only as long as d is.
    EXPECT_EQ(d.with_role("game"), &d.components[2]);
    EXPECT_EQ(d.with_role("pause"), nullptr);
}

TEST(WindowDescription, TwoHotSpotsOfOneRoleAreRefusedOnCheck) {
    // Parsing alone accepts the doubled role; only check_roles refuses it.
    const WindowDescription d =
        parse_window_description("window F 4 3 C\nhotspot h 0 0 1 1 game\nhotspot i 1 1 1 1 game\n");
    // Of two hot-spots with one role, the one listed first is found.
    EXPECT_EQ(d.with_role("game"), d.find("h"));
    try {
        check_roles(d);
        ADD_FAILURE() << "two hot-spots of role game passed";
    } catch (const DescriptionError& e) {
        EXPECT_NE(std::string(e.what()).find("two hot-spots of role game"), std::string::npos) << e.what();
    }
    // The same window with a single hot-spot of that role passes, so the throw above comes from
    // the second one.
    EXPECT_NO_THROW(check_roles(parse_window_description("window F 4 3 C\nhotspot h 0 0 1 1 game\n")));
}

// The platforms find the buttons they press by role: the game's own window
// gives each role to one of its hot-spots.
TEST(WindowDescription, TheGamesWindowHasAHotSpotForEveryRole) {
    const WindowDescription d = parse_window_description(embedded_file("window.txt"));
    for (const char* role : kRoles) {
        const ComponentSpec* c = d.with_role(role);
        // ASSERT, because the next line dereferences c: a missing role ends the test here.
        ASSERT_NE(c, nullptr) << role;
        EXPECT_EQ(c->kind, ComponentKind::HotSpot) << role;
    }
}

TEST(WindowDescription, NamesTheLineOfEachFault) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"window F 4 3 C\nsprite x 0 0 1 1\n", "line 2: unknown kind"},
        {"window F 4 3 C\npicture p 0 0 1 1 maybe keyed p.bmp\n", "line 2: expected shown or hidden"},
        {"window F 4 3 C\npicture p 0 0 1 1 shown clear p.bmp\n", "line 2: expected keyed or opaque"},
        {"window F 4 3 C\nhotspot h 0 0 1\n", "line 2: too few"},
        {"window F 4 3 C\ntimer t 50 60\n", "line 2: unexpected '60'"},
        {"window F 4 3 C\ntimer t 0\n", "line 2: a timer's interval must be at least 1 ms"},
        {"window F 4 3 C\ntimer t -5\n", "line 2: a timer's interval must be at least 1 ms"},
        {"window F 4 3 C\nhotspot h 0 0 1 1\nhotspot h 1 1 1 1\n", "line 3: second component named h"},
        {"window F 4 3 C\nhotspot h 0 0 -1 1\n", "line 2: negative size"},
        {"window F 4 3 C\nhotspot h 0 0 1 1 start\n", "line 2: unknown role 'start'"},
        {"hotspot h 0 0 1 1\n", "no window line"},
    };
    for (const Case& c : cases) {
        try {
            parse_window_description(c.text);
            // This records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kelda
