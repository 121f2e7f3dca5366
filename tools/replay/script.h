// The replay tool's script: one event a line, each with its arrival time.
// Parsed whole before anything runs, so that a bad line stops the tool with a
// message that names the line, the column and what was expected there, and no
// trace at all. Shared by kelda-replay, its tests and its fuzz target.
#pragma once

#include "toolkit/backend.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelda::replay {

// Times run from 0 to this many ms (24 hours of virtual play): far beyond any
// script's need, and far from where the clock's arithmetic could overflow.
constexpr int64_t kMaxTimeMs = 24LL * 60 * 60 * 1000;

// Words longer than this are shortened in messages.
constexpr size_t kShownWordBytes = 40;

// What --help prints after the usage line.
extern const char kScriptFormat[];

struct ScriptLine {
    int64_t at = 0;
    bool idle = false;   // "T idle": time runs to T, no event
    InputEvent event;    // otherwise this arrives at `at`
    std::string words;   // the event's words as the trace shows them
};

struct ScriptError {
    int line = 0;    // from 1
    int column = 0;  // from 1, in bytes; one past the line's end for a missing word
    std::string what;
    // "line L, column C: what"
    std::string message() const;
};

// Parses a whole script. A UTF-8 byte-order mark at its start is skipped.
// False with `error` filled on the first bad line.
bool parse_script(std::string_view text, std::vector<ScriptLine>& lines, ScriptError& error);

// A word as a message shows it: quoted, control bytes and invalid UTF-8 as
// \xNN, characters that show as nothing (a byte-order mark, a zero-width
// space, a no-break space) as \uNNNN, and cut to kShownWordBytes (at a
// character's boundary) with "..." after.
std::string shown_word(std::string_view word);

}  // namespace kelda::replay
