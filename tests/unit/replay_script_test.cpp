// The replay tool's script: what each kind of bad line is told (its line, its
// column and what was expected there, the word shown short and printable),
// and that good scripts come out as the events they spell, with their words.
#include "replay/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelda::replay {
namespace {

using namespace std::string_literals;

// Each row is parsed on its own and its whole message compared, so a change of wording in the
// parser has to be made here too. Columns count from 1, indentation included: in "  5 keyup 39"
// the time stands at column 3. A missing word is placed just past the last one present: in "0 key
// # ..." the word key fills columns 3 to 5, so the code is missed at column 6, not at the comment.
TEST(ReplayScript, EachBadLineIsToldWhereAndWhatWasExpected) {
    // The limit is spelled out here and in the rows for times beyond it, so a change of kMaxTimeMs
    // means changing these texts as well.
    const std::string kTime = "expected a time in whole ms from 0 to 86400000";
    // One text serves both for words that are no number and for numbers out of range, such as
    // 70000; a time past its limit gets a message of its own instead.
    const std::string kKey = "expected the key code, a whole number from 0 to 65535";
    const std::string kEvent = "expected an event (key, keyup, press, release, close or idle)";
    struct Case {
        const char* what;
        // A std::string, because the row with a NUL needs its full length: a plain C string would
        // end at the NUL and lose the x after it.
        std::string script;
        std::string message;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: the b
    // after \xa9, or the 5 after \xBF, would otherwise join the escape. In the row cut at a
    // character, the word is 39 + 2 + 1 = 42 bytes; the two-byte letter is shown whole, the b is
    // dropped, and the count given is still that of the full word.
    const Case cases[] = {
        {"a fraction of a ms", "0.5 key 37\n", "line 1, column 1: " + kTime + ", found '0.5'"},
        {"a negative time", "-5 key 37\n", "line 1, column 1: the time '-5' is negative: times run from 0"},
        {"a time past the limit", "86400001 key 37\n",
         "line 1, column 1: the time '86400001' is beyond the limit of 86400000 ms (24 hours)"},
        {"a time near 2^63", "9223372036854775000 press 1 1 left\n",
         "line 1, column 1: the time '9223372036854775000' is beyond the limit of 86400000 ms (24 hours)"},
        {"a time of 20 digits", "12345678901234567890 key 37\n",
         "line 1, column 1: the time '12345678901234567890' is beyond the limit of 86400000 ms (24 hours)"},
        {"no time", "key 39\n", "line 1, column 1: " + kTime + ", found 'key'"},
        {"a time that goes back, after a comment and a blank line", "# x\n\n10 key 39\n  5 keyup 39\n",
         "line 4, column 3: the time 5 comes before 10 on line 3: times never go back"},
        {"a time and nothing else", "0\n", "line 1, column 2: " + kEvent + " after the time, found the end of the line"},
        {"an unknown event", "0 key 39\n5 jump 1\n", "line 2, column 3: " + kEvent + ", found 'jump'"},
        {"a key without its code", "0 key # the code is missing\n", "line 1, column 6: " + kKey + ", found the end of the line"},
        {"a key code that is not a number", "0 key x39\n", "line 1, column 7: " + kKey + ", found 'x39'"},
        {"trailing garbage in a number", "0 key 39z\n", "line 1, column 7: " + kKey + ", found '39z'"},
        {"a key code out of range", "0 key 70000\n", "line 1, column 7: " + kKey + ", found '70000'"},
        {"a position that is not a number", "0 press 1.5 30 left\n",
         "line 1, column 9: expected the x position, a whole number of pixels, found '1.5'"},
        {"a position beyond an int", "0 release 1 2147483648 left\n",
         "line 1, column 13: expected the y position, a whole number of pixels, found '2147483648'"},
        {"no such button", "0 press 335 30 up\n",
         "line 1, column 16: expected the button (left, right or middle), found 'up'"},
        {"a click count of 3", "0 press 335 30 left 3\n",
         "line 1, column 21: expected the click count, 1 or 2, or the end of the line, found '3'"},
        {"a word too many", "0 key 39 40\n", "line 1, column 10: expected the end of the line after the event, found '40'"},
        {"a word after idle", "0 idle now\n", "line 1, column 8: expected the end of the line after the event, found 'now'"},
        {"a NUL in a word", "0 key 37\0x\n"s, "line 1, column 7: " + kKey + ", found '37\\x00x'"},
        {"control bytes and broken UTF-8", "0 key \x1b[1m\xff\n", "line 1, column 7: " + kKey + ", found '\\x1b[1m\\xff'"},
        {"a word of 10 MB", "0 key " + std::string(10'000'000, '9') + "\n",
         "line 1, column 7: " + kKey + ", found '" + std::string(kShownWordBytes, '9') + "'... (10000000 bytes)"},
        {"a long word cut at a character", "0 " + std::string(39, 'a') + "\xc3\xa9" + "b\n",
         "line 1, column 3: " + kEvent + ", found '" + std::string(39, 'a') + "\xc3\xa9" + "'... (42 bytes)"},
        {"a byte-order mark in the middle, shown and named", "0 key 1\n\xEF\xBB\xBF" "5 key 2\n",
         "line 2, column 1: " + kTime + ", found '\\ufeff5': a byte-order mark, which only the script's very start may hold"},
        {"a zero-width space in a key code", "0 key 3\xE2\x80\x8B" "9\n", "line 1, column 7: " + kKey + ", found '3\\u200b9'"},
        {"a key code with a plus sign", "0 key +5\n", "line 1, column 7: " + kKey + ", found '+5'"},
        {"a key code of minus nought", "0 key -0\n", "line 1, column 7: " + kKey + ", found '-0'"},
        {"a time with a plus sign", "+5 key 39\n", "line 1, column 1: " + kTime + ", found '+5'"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no lines or error can carry over from the row before.
        std::vector<ScriptLine> lines;
        ScriptError error;
        EXPECT_FALSE(parse_script(c.script, lines, error)) << c.what;
        EXPECT_EQ(error.message(), c.message) << c.what;
        // One bad line fails the whole script: in the row with jump, the good first line is not
        // handed back either.
        EXPECT_TRUE(lines.empty()) << c.what;
    }
}

// Seven lines of text give five events, and the last line has no newline at its end.
TEST(ReplayScript, GoodLinesBecomeTheirEventsWithTheirWords) {
    using K = InputEvent::Kind;
    // A byte-order mark, CRLF line ends, comments and blank lines are all let be.
    const std::string script =
        "\xEF\xBB\xBF# a game\r\n"
        "0 press 335 30 left 2\r\n"
        "\t0 release -4 +30 right # off the window\n"
        "\n"
        "40 key 039\n"
        "40 keyup 65535\n"
        "86400000 idle";
    std::vector<ScriptLine> lines;
    ScriptError error;
    ASSERT_TRUE(parse_script(script, lines, error)) << error.message();
    // Fatal on a wrong count, since the checks below index up to lines[4].
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].event.kind, K::Press);
    EXPECT_EQ(lines[0].event.x, 335);
    EXPECT_EQ(lines[0].event.y, 30);
    EXPECT_TRUE(lines[0].event.double_click);
    // The words start after the time and leave out the carriage return.
    EXPECT_EQ(lines[0].words, "press 335 30 left 2");
    EXPECT_EQ(lines[1].event.kind, K::Release);
    EXPECT_EQ(lines[1].event.x, -4);
    EXPECT_EQ(lines[1].event.y, 30);
    EXPECT_EQ(lines[1].event.button, MouseButton::Right);
    // The words keep the plus sign as written while y is plain 30. Positions may carry a sign; key
    // codes and times with a plus are refused in the table above.
    EXPECT_EQ(lines[1].words, "release -4 +30 right");
    // The next line is at 40 too: equal times are accepted, only a smaller one is refused.
    EXPECT_EQ(lines[2].at, 40);
    EXPECT_EQ(lines[2].event.kind, K::Key);
    // The leading zero does not make the code octal: 039 is read as decimal 39.
    EXPECT_EQ(lines[2].event.vk, 39);
    EXPECT_EQ(lines[2].words, "key 039");
    EXPECT_EQ(lines[3].event.kind, K::KeyUp);
    EXPECT_EQ(lines[3].event.vk, 65535);
    EXPECT_TRUE(lines[4].idle);
    // The limit itself is still a valid time; 86400001 is the first one refused.
    EXPECT_EQ(lines[4].at, kMaxTimeMs);
}

}  // namespace
}  // namespace kelda::replay
