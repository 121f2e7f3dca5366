/*
 * Scans the arguments for the first one that asks for text, and builds that text as a string.
 * Printing it and ending the program are left to the caller.
 */
#include "desktop/command_line.h"

#include <cstring>

namespace kelda {

Asked asked_of(int argc, char** argv) {
    // Starts at 1 because argv[0] is the program. The first match wins: `--version --help` gives
    // Version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Asked::Help;
        if (std::strcmp(argv[i], "--version") == 0) return Asked::Version;
    }
    return Asked::Play;
}

std::string answer_to(Asked asked, const std::string& version) {
    if (asked == Asked::Version) return "Kelda " + version + "\n";
    // Any value but Version gets the usage text, Play included.
    return "usage: kelda [--help | --version]\n"
           "\n"
           "Kelda, a small arcade game: a cook with a frying pan tosses a cutlet, a\n"
           "sausage and a fish. Click GAME to start; Left and Right move the cook under\n"
           "the food as it falls back to the pan.\n"
           "\n"
           "  P                   pause and resume\n"
           "  S                   sound on and off\n"
           "  Ctrl+Plus/Minus     the window larger or smaller (Ctrl+Minus down to 1:1)\n"
           "  F11 or Alt+Enter    full screen and back\n"
           "\n"
           "The two sounds, 1.wav and 2.wav, must lie in the program's own folder.\n"
           "  --help      this text\n"
           "  --version   the version\n";
}

}  // namespace kelda
