// Reading the game's line-based data files, the window description and the
// glyph metrics: '#' starts a comment, blank lines are skipped, and every other
// line is a kind (its first word) and the words after it. Used by their parsers.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace kelda {

// Calls each(line_number, kind, words) for every line that holds a word.
template <class Each>
void for_each_entry(std::string_view text, Each each) {
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string kind;
        if (words >> kind) each(line, kind, words);
    }
}

}  // namespace kelda
