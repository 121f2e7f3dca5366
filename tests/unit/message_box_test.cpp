// The error box's text: each line longer than the box may hold is broken at
// a blank, else after a path's separator, else at the width itself, counting
// UTF-8 characters, never bytes; and the width follows the screen's.
#include "desktop/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace kelda {
namespace {

TEST(MessageBox, LongLinesAreBrokenAtBlanksThenSeparators) {
    struct Case {
        const char* what;
        std::string text;
        size_t width;
        std::string wrapped;
    };
    const Case cases[] = {
        {"a short line stays", "No such file", 20, "No such file"},
        {"a line of exactly the width stays", "0123456789", 10, "0123456789"},
        {"broken at the last blank, which goes", "one two three four", 10, "one two\nthree four"},
        {"a blank just past the width breaks there", "0123456789 next", 10, "0123456789\nnext"},
        {"a path broken after its separators", "/home/someone/games/kelda/2.wav", 12,
         "/home/\nsomeone/\ngames/kelda/\n2.wav"},
        {"blanks before separators", "Cannot open (/a/b/c/d/e/f/g/h)", 16, "Cannot open\n(/a/b/c/d/e/f/g/\nh)"},
        {"no place to break: at the width", "abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"characters counted, not bytes", "\xc3\x98lkj\xc3\xa6r \xc3\xa6\xc3\xb8\xc3\xa5", 6,
         "\xc3\x98lkj\xc3\xa6r\n\xc3\xa6\xc3\xb8\xc3\xa5"},
        {"a character never split", "\xc3\xa6\xc3\xa6\xc3\xa6\xc3\xa6", 3, "\xc3\xa6\xc3\xa6\xc3\xa6\n\xc3\xa6"},
        {"lines already broken are kept, each wrapped", "first line\nsecond one here", 10,
         "first line\nsecond one\nhere"},
        {"empty lines are kept", "a\n\nb", 10, "a\n\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_lines(c.text, c.width), c.wrapped) << c.what;
}

TEST(MessageBox, LinesHoldThreeQuartersOfTheScreenWithinLimits) {
    EXPECT_EQ(box_line_width(1280), 96u);
    EXPECT_EQ(box_line_width(1024), 76u);
    EXPECT_EQ(box_line_width(3840), 100u) << "a wide screen: lines still short enough to read";
    EXPECT_EQ(box_line_width(0), 20u) << "no screen known: still a line of some length";
}

}  // namespace
}  // namespace kelda
