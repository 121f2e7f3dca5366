/*
 * Turns the text of a replay script into a list of timed input events, or into one error with its
 * line and column. parse_script cuts the text into lines, Words splits a line into words, and
 * read_line takes them in order: the time, the event, then the event's arguments. A fault anywhere
 * below is thrown as a ScriptError through Words::fail and caught in parse_script, so the first
 * one ends the parse. The time and line number of the last event are handed on from line to line,
 * which is how a time that goes back is noticed.
 */
#include "replay/script.h"

#include <limits>
#include <optional>

namespace kelda::replay {

// The limits stand here as plain text, apart from kMaxTimeMs and the 0xFFFF that read_line checks,
// so a change to either must be made here too.
const char kScriptFormat[] =
    "The script comes on stdin, one event a line: a time in whole ms (0 to 86400000,\n"
    "never less than the line before), then the event. '#' starts a comment.\n"
    "  T key VK                      a key pressed (VK: the key code, 0 to 65535)\n"
    "  T keyup VK                    a key released\n"
    "  T press X Y BUTTON [CLICKS]   a mouse press at X, Y (window pixels at 1:1);\n"
    "                                BUTTON: left, right or middle; CLICKS 2: a double click\n"
    "  T release X Y BUTTON          a mouse release\n"
    "  T close                       the window asked to close\n"
    "  T idle                        nothing, but time runs on to T\n"
    "The trace goes to stdout: each event as it is handled, what it did, and the\n"
    "game's state after it.\n";

std::string ScriptError::message() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

namespace {

// How many bytes the UTF-8 character at `at` takes, 0 if it is not one.
size_t utf8_length(std::string_view s, size_t at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would turn negative and pass
    // for ASCII.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie past U+10FFFF. A
    // stray continuation byte is no lead either and gives 0.
    size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Tested before the loop, so that a character cut short by the end of the string is not read
    // past it.
    if (n == 0 || at + n > s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return n;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Characters that show as nothing, or as a blank, on a terminal: in a message
// they are written as their code, so that the reader sees what is there.
bool invisible(uint32_t code) {
    return code == 0xA0 || code == 0xAD || (code >= 0x200B && code <= 0x200F) || code == 0x2028 ||
           code == 0x2029 || code == 0x2060 || code == 0xFEFF;
}

// The code of the UTF-8 character of `n` bytes at `s`.
uint32_t code_of(std::string_view s, size_t n) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (n == 1) return byte(0);
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 80 8B gives 0x2, then 0x80, then 0x200B.
    uint32_t code = byte(0) & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) code = code << 6 | (byte(i) & 0x3F);
    return code;
}

// Counting '\r' as blank lets scripts with CRLF line ends parse; '\n' is already gone, cut off by
// parse_script.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// A view into the script's text, valid only as long as that text is. Columns count bytes, not
// characters.
struct Word {
    std::string_view text;
    int column = 0;  // from 1
};

// The words of one line, before its comment, and the column after the last.
class Words {
public:
    Words(std::string_view line, int number) : number_(number) {
        // Cut before the split, so a '#' ends the line even inside a word: "key#5" leaves "key".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        size_t at = 0;
        for (;;) {
            while (at < line.size() && blank(line[at])) ++at;
            if (at == line.size()) break;
            const size_t start = at;
            while (at < line.size() && !blank(line[at])) ++at;
            // "  5 key 65" gives columns 3, 5 and 9.
            words_.push_back({line.substr(start, at - start), static_cast<int>(start) + 1});
        }
    }
    bool empty() const { return words_.empty(); }
    bool more() const { return next_ < words_.size(); }
    // The next word; a missing one fails with `expected`.
    Word take(const std::string& expected) {
        // fail throws, so the index below is always in range.
        if (!more()) fail(end_column(), "expected " + expected + ", found the end of the line");
        return words_[next_++];
    }
    [[noreturn]] void fail(int column, const std::string& what) const { throw ScriptError{number_, column, what}; }
    [[noreturn]] void fail(const Word& w, const std::string& expected) const {
        fail(w.column, "expected " + expected + ", found " + shown_word(w.text));
    }

private:
    // Just past the last word taken: for "5 key" with its code missing, 3 + 3 = column 6.
    int end_column() const {
        if (next_ == 0 || words_.empty()) return 1;
        const Word& last = words_[next_ - 1];
        return last.column + static_cast<int>(last.text.size());
    }
    int number_;
    std::vector<Word> words_;
    size_t next_ = 0;
};

// A whole number of digits, within [low, high]; with an optional sign only
// where a negative number may be (low < 0): a key code is never "+5" or "-0".
std::optional<int64_t> whole_number(std::string_view w, int64_t low, int64_t high) {
    bool negative = false;
    if (low < 0 && !w.empty() && (w[0] == '-' || w[0] == '+')) {
        negative = w[0] == '-';
        w.remove_prefix(1);
    }
    if (w.empty()) return std::nullopt;
    int64_t value = 0;
    // The negative side reaches one further: with int's range, -2147483648 is taken and 2147483648
    // refused.
    const int64_t limit = negative ? -low : high;  // both far inside int64's range
    for (char c : w) {
        if (!digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never grows far past the limit and cannot overflow,
        // however long the word.
        if (value > limit) return std::nullopt;
    }
    return negative ? -value : value;
}

bool unsigned_digits(std::string_view w) {
    if (w.empty()) return false;
    for (char c : w)
        if (!digit(c)) return false;
    return true;
}

const std::string kTime = "a time in whole ms from 0 to " + std::to_string(kMaxTimeMs);
const std::string kEvent = "an event (key, keyup, press, release, close or idle)";
const std::string kKeyCode = "the key code, a whole number from 0 to 65535";

int64_t read_time(Words& words, int64_t last, int last_line) {
    const Word w = words.take(kTime);
    if (unsigned_digits(w.text)) {
        // The word is known to be all digits, so an empty result can only mean too large.
        const std::optional<int64_t> t = whole_number(w.text, 0, kMaxTimeMs);
        if (!t) words.fail(w.column, "the time " + shown_word(w.text) + " is beyond the limit of " +
                                         std::to_string(kMaxTimeMs) + " ms (24 hours)");
        // Equal times pass: several events may share one millisecond.
        if (*t < last)
            words.fail(w.column, "the time " + std::to_string(*t) + " comes before " + std::to_string(last) +
                                     " on line " + std::to_string(last_line) + ": times never go back");
        return *t;
    }
    if (w.text.size() > 1 && w.text[0] == '-' && unsigned_digits(w.text.substr(1)))
        words.fail(w.column, "the time " + shown_word(w.text) + " is negative: times run from 0");
    if (w.text.substr(0, 3) == kByteOrderMark)
        words.fail(w.column, "expected " + kTime + ", found " + shown_word(w.text) +
                                 ": a byte-order mark, which only the script's very start may hold");
    words.fail(w, kTime);
}

// Appends the word as it was written, so "007" stays "007" in the text. The bounds must lie within
// int, or the cast at the end would lose bits.
int read_int(Words& words, const std::string& expected, int64_t low, int64_t high, std::string& text) {
    const Word w = words.take(expected);
    const std::optional<int64_t> v = whole_number(w.text, low, high);
    if (!v) words.fail(w, expected);
    text += ' ';
    text += w.text;
    return static_cast<int>(*v);
}

MouseButton read_button(Words& words, std::string& text) {
    static const std::string expected = "the button (left, right or middle)";
    const Word w = words.take(expected);
    MouseButton b;
    if (w.text == "left") b = MouseButton::Left;
    else if (w.text == "right") b = MouseButton::Right;
    else if (w.text == "middle") b = MouseButton::Middle;
    else words.fail(w, expected);
    text += ' ';
    text += w.text;
    return b;
}

// The words kept for the event leave out the time and are joined by single spaces: "10  press 5  6
// left" gives "press 5 6 left".
ScriptLine read_line(Words& words, int64_t last, int last_line) {
    using K = InputEvent::Kind;
    ScriptLine out;
    out.at = read_time(words, last, last_line);
    const Word verb = words.take(kEvent + " after the time");
    std::string text(verb.text);
    constexpr int64_t kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();
    InputEvent& e = out.event;
    if (verb.text == "key" || verb.text == "keyup") {
        e.kind = verb.text == "key" ? K::Key : K::KeyUp;
        e.vk = read_int(words, kKeyCode, 0, 0xFFFF, text);
    } else if (verb.text == "press" || verb.text == "release") {
        e.kind = verb.text == "press" ? K::Press : K::Release;
        e.x = read_int(words, "the x position, a whole number of pixels", kIntMin, kIntMax, text);
        e.y = read_int(words, "the y position, a whole number of pixels", kIntMin, kIntMax, text);
        e.button = read_button(words, text);
        // Only a press may carry a count; after a release the extra word fails the end-of-line
        // check below.
        if (e.kind == K::Press && words.more()) {
            // more() has just held, so the empty expected text is never shown.
            const Word clicks = words.take("");
            if (clicks.text != "1" && clicks.text != "2")
                words.fail(clicks, "the click count, 1 or 2, or the end of the line");
            e.double_click = clicks.text == "2";
            text += ' ';
            text += clicks.text;
        }
    } else if (verb.text == "close") {
        e.kind = K::Close;
    } else if (verb.text == "idle") {
        // The event keeps its defaults; the caller must look at idle first, as main does when it
        // runs the clock on instead of pushing.
        out.idle = true;
    } else {
        words.fail(verb, kEvent);
    }
    if (words.more()) words.fail(words.take(""), "the end of the line after the event");
    out.words = std::move(text);
    return out;
}

}  // namespace

// Quotes a word for a message with its unprintable bytes escaped. The length limit is tested only
// between characters, so a character is never split and the last may run slightly over.
std::string shown_word(std::string_view word) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "'";
    size_t at = 0;
    while (at < word.size() && at < kShownWordBytes) {
        const unsigned char c = static_cast<unsigned char>(word[at]);
        const size_t n = utf8_length(word, at);
        // A bad byte is escaped alone and decoding resumes at the next one; 0x1B becomes \x1b.
        if (n == 0 || c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++at;
            continue;
        }
        if (const uint32_t code = code_of(word.substr(at), n); invisible(code)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[code >> shift & 15];
            at += n;
            continue;
        }
        out.append(word.substr(at, n));
        at += n;
    }
    out += '\'';
    if (at < word.size()) out += "... (" + std::to_string(word.size()) + " bytes)";
    return out;
}

bool parse_script(std::string_view text, std::vector<ScriptLine>& lines, ScriptError& error) {
    lines.clear();
    if (text.substr(0, 3) == kByteOrderMark) text.remove_prefix(3);
    int64_t last = 0;
    int last_line = 0;
    int number = 0;
    try {
        while (!text.empty()) {
            // Counted before blank and comment lines are skipped, so that messages match the
            // file's own numbering.
            ++number;
            const size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            // A last line without '\n' takes all that is left, which ends the loop.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            Words words(line, number);
            if (words.empty()) continue;
            lines.push_back(read_line(words, last, last_line));
            last = lines.back().at;
            last_line = number;
        }
    } catch (const ScriptError& e) {
        error = e;
        // Events read before the fault are dropped, so a caller never gets half a script.
        lines.clear();
        return false;
    }
    return true;
}

}  // namespace kelda::replay
