#include "desktop/message_box.h"

#include "desktop/small_file.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace kelda {

namespace {

// The box's font draws a character about this wide at most, on average.
constexpr int kCharacterPixels = 10;

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One line, broken into pieces of at most `width` characters.
void wrap_line(const std::string& line, size_t width, std::string& out) {
    size_t start = 0;
    while (start < line.size()) {
        // The byte after the first `width` characters from `start`, and the
        // last blank and path separator before it.
        size_t at = start, count = 0, blank = std::string::npos, slash = std::string::npos;
        while (at < line.size() && count < width) {
            if (line[at] == ' ') blank = at;
            if (line[at] == '/' || line[at] == kPathSeparator) slash = at;
            ++at;
            while (at < line.size() && continues(line[at])) ++at;
            ++count;
        }
        if (at == line.size()) {
            out.append(line, start, std::string::npos);
            return;
        }
        if (line[at] == ' ') blank = at;  // a break exactly at the width
        size_t end, next;
        if (blank != std::string::npos && blank > start) {
            end = blank;
            next = blank + 1;
        } else if (slash != std::string::npos && slash > start) {
            end = next = slash + 1;
        } else {
            end = next = at;
        }
        out.append(line, start, end - start);
        out += '\n';
        start = next;
    }
}

}  // namespace

std::string wrap_lines(const std::string& text, size_t width) {
    width = std::max<size_t>(width, 1);
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        wrap_line(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width, out);
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

size_t box_line_width(int screen_w) {
    return static_cast<size_t>(std::clamp(screen_w * 3 / 4 / kCharacterPixels, 20, 100));
}

void show_error_box(const std::string& title, const std::string& text, SDL_Window* parent) {
    SDL_Rect screen{0, 0, 1024, 768};
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetDisplayBounds(0, &screen);
    show_box_apart(title, wrap_lines(text, box_line_width(screen.w)), parent);
}

}  // namespace kelda
