// Where the cues are looked for: the folder of the program itself. SDL knows
// it (on Linux from /proc/self/exe, on Windows from the module's own path);
// where it cannot tell (no /proc mounted), the path the program was started
// by is followed instead, through PATH for a bare name. Called by the entry
// before the players open.
#pragma once

#include <string>
#include <vector>

namespace kelda {

// The folder from `base_path` (SDL's, null when it has none), else from
// `argv0` and `path` (the PATH variable); empty with `why` saying why the
// folder is unknown.
std::vector<std::string> cue_folders(const char* base_path, const char* argv0, const char* path, std::string& why);

}  // namespace kelda
