// Reading the game's line-based data files, the window description and the
// glyph metrics: '#' starts a comment, blank lines are skipped, and every other
// line is a kind (its first word) and the words after it. Used by their parsers.
// Our own few lines rather than string streams, whose locale machinery would
// be most of the web edition's module.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kelda {

// The words of one line, taken in turn as text or as whole numbers. As with a
// stream, the first word that is missing or is not what was asked for makes
// it false, and it stays false.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    Words& operator>>(std::string& word) {
        std::string_view w;
        if (next(w)) word.assign(w.data(), w.size());
        return *this;
    }
    Words& operator>>(int& number) {
        std::string_view w;
        if (!next(w)) return *this;
        const std::string text(w);
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() + text.size() || errno == ERANGE || value < INT_MIN || value > INT_MAX) ok_ = false;
        else number = static_cast<int>(value);
        return *this;
    }
    explicit operator bool() const { return ok_; }

private:
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
    bool next(std::string_view& word) {
        if (!ok_) return false;
        size_t start = 0;
        while (start < rest_.size() && blank(rest_[start])) ++start;
        size_t end = start;
        while (end < rest_.size() && !blank(rest_[end])) ++end;
        word = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        if (word.empty()) ok_ = false;
        return ok_;
    }

    std::string_view rest_;
    bool ok_ = true;
};

// Calls each(line_number, kind, words) for every line that holds a word.
template <class Each>
void for_each_entry(std::string_view text, Each each) {
    int line = 0;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++line;
        if (const size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        Words words(raw);
        std::string kind;
        if (words >> kind) each(line, kind, words);
    }
}

}  // namespace kelda
