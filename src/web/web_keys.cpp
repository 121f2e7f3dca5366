/*
 * Maps a browser key event to a virtual-key number and decides whether the page keeps that key.
 * What the key types is tried first and its place on the keyboard after that, so the order of the
 * tests in web_virtual_key decides which number a key gets. The claim test works on the resulting
 * number alone, together with the modifiers.
 */
#include "web/web_keys.h"

namespace kelda {

namespace {

struct Named {
    std::string_view name;
    int vk;
};

// By the key's place (KeyboardEvent.code).
constexpr Named kByPlace[] = {
    {"Backspace", 8},      {"Tab", 9},             {"Enter", 13},        {"NumpadEnter", 13},
    {"ShiftLeft", 16},     {"ShiftRight", 16},     {"ControlLeft", 17},  {"ControlRight", 17},
    {"AltLeft", 18},       {"AltRight", 18},       {"Pause", 19},        {"CapsLock", 20},
    {"Escape", 27},        {"Space", 32},          {"PageUp", 33},       {"PageDown", 34},
    {"End", 35},           {"Home", 36},           {"ArrowLeft", 37},    {"ArrowUp", 38},
    {"ArrowRight", 39},    {"ArrowDown", 40},      {"PrintScreen", 44},  {"Insert", 45},
    {"Delete", 46},        {"MetaLeft", 91},       {"MetaRight", 92},    {"ContextMenu", 93},
    {"Numpad0", 96},       {"NumpadMultiply", 106}, {"NumpadAdd", 107},  {"NumpadSubtract", 109},
    {"NumpadDecimal", 110}, {"NumpadDivide", 111}, {"NumLock", 144},     {"ScrollLock", 145},
};

// The punctuation keys, by the character they type and, shifted, by the
// place of that character on a US keyboard.
struct Punctuation {
    char typed;
    std::string_view place;
    int vk;
};
constexpr Punctuation kPunctuation[] = {
    {';', "Semicolon", 186},    {'=', "Equal", 187},     {',', "Comma", 188},
    {'-', "Minus", 189},        {'.', "Period", 190},    {'/', "Slash", 191},
    {'`', "Backquote", 192},    {'[', "BracketLeft", 219}, {'\\', "Backslash", 220},
    {']', "BracketRight", 221}, {'\'', "Quote", 222},
};

// substr cuts the length to what is there, so an `s` shorter than the prefix compares unequal and
// does not throw.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The number after `prefix` in `s` ("F11" -> 11), -1 if there is none.
int number_after(std::string_view s, std::string_view prefix) {
    // One or two digits are accepted, so "F" alone and "NumpadEnter" both give -1.
    if (!starts_with(s, prefix) || s.size() == prefix.size() || s.size() > prefix.size() + 2) return -1;
    int n = 0;
    for (char c : s.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

int web_virtual_key(std::string_view code, std::string_view key) {
    // Only a single byte counts as typed text. Names such as "Enter" are longer, and so is a
    // non-Latin letter in UTF-8; both go on to the tests by place.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
        if (c >= 'A' && c <= 'Z') return c;
        // A digit typed on the keypad must not stop here: "Numpad7" goes on to become 96 + 7 =
        // 103, not 55.
        if (c >= '0' && c <= '9' && starts_with(code, "Digit")) return c;
        for (const Punctuation& p : kPunctuation)
            if (p.typed == c) return p.vk;
    }
    const int f = number_after(code, "F");
    // F1 gives 112 and F12 gives 123.
    if (f >= 1 && f <= 12) return 111 + f;
    const int pad = number_after(code, "Numpad");
    // "Numpad0" yields 0, fails this range and is found in kByPlace instead.
    if (pad >= 1 && pad <= 9) return 96 + pad;
    for (const Named& n : kByPlace)
        if (n.name == code) return n.vk;
    if (code.size() == 4 && starts_with(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    // Reached when the digit key typed something else: Shift with "Digit1" types '!' on a US
    // layout and still gives '1', 49.
    if (code.size() == 6 && starts_with(code, "Digit") && code[5] >= '0' && code[5] <= '9') return code[5];
    // Shifted punctuation ends up here: ':' is not in the typed column, but its place "Semicolon"
    // gives 186.
    for (const Punctuation& p : kPunctuation)
        if (p.place == code) return p.vk;
    return 0;
}

bool web_key_claimed(int vk, bool ctrl, bool alt, bool meta) {
    if (ctrl || alt || meta) return false;
    // Tab, Enter, Escape, the keypad's 96 to 111 and the function keys' 112 to 123 lie outside
    // these ranges, as does 0, the code for an unknown key.
    return (vk >= 32 && vk <= 40) || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
           (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 222);
}

}  // namespace kelda
