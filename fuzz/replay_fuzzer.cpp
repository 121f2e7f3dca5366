// Replay script fuzz target: the input bytes are a script for kelda-replay.
// A script that is refused must be told in one short, printable line that
// names a line and a column within the text; one that is taken must give
// events in time order within the limit, and each event's own words, read
// again as a script, must give that very event.
#include "replay/script.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelda::replay::ScriptError;
using kelda::replay::ScriptLine;

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "kelda replay script fuzzer: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool same(const kelda::InputEvent& a, const kelda::InputEvent& b) {
    return a.kind == b.kind && a.vk == b.vk && a.x == b.x && a.y == b.y && a.button == b.button &&
           a.double_click == b.double_click;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptLine> lines;
    ScriptError error;
    if (!kelda::replay::parse_script(text, lines, error)) {
        const std::string message = error.message();
        size_t line_count = 1;
        for (char c : text) line_count += c == '\n';
        if (error.line < 1 || static_cast<size_t>(error.line) > line_count) broken("no such line", message);
        if (error.column < 1 || static_cast<size_t>(error.column) > size + 1) broken("no such column", message);
        // The longest message: the longest expectation and a shortened word,
        // each of its bytes written out as \xNN at the worst.
        if (message.size() > 400) broken("a message too long", message.substr(0, 400));
        for (unsigned char c : message)
            if (c < 0x20 || c == 0x7F) broken("a control byte in the message", message);
        if (!lines.empty()) broken("lines were kept", message);
        return 0;
    }
    int64_t last = 0;
    for (const ScriptLine& line : lines) {
        if (line.at < last || line.at > kelda::replay::kMaxTimeMs) broken("a time out of order", line.words);
        last = line.at;
        std::vector<ScriptLine> again;
        if (!kelda::replay::parse_script(std::to_string(line.at) + " " + line.words, again, error))
            broken("an event's words do not read again", error.message());
        if (again.size() != 1 || again[0].at != line.at || again[0].idle != line.idle || again[0].words != line.words ||
            (!line.idle && !same(again[0].event, line.event)))
            broken("an event's words read as another event", line.words);
    }
    return 0;
}
