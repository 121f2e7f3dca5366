// The desktop's error box: the text wrapped to fit the screen, shown in a
// process of its own that goes when the game goes. While it is up, SIGTERM,
// SIGINT and SIGHUP take it down and then reach the game as they would
// without it (TERM and INT close the window, HUP ends the program). The box
// process shows UTF-8 text in full whatever the locale. Each operating system
// has its own (posix/message_box.cpp; generic/message_box.cpp, SDL's own box,
// elsewhere and on Windows).
#pragma once

#include <cstddef>
#include <string>

struct SDL_Window;

namespace kelda {

// Shows the box over `parent` (null: none) and returns once it is
// dismissed, or taken down by a signal.
void show_error_box(const std::string& title, const std::string& text, SDL_Window* parent);

// Tells the player `text` and returns: on stdout where a program has a
// terminal to write to, in an information box where it has none (a Windows
// program started from Explorer). For the answers to --help and --version.
void tell(const std::string& title, const std::string& text);

// The box on its own: the part that each operating system does.
void show_box_apart(const std::string& title, const std::string& text, SDL_Window* parent);

// The program's first argument when it is started as the box's own process
// (posix/message_box.cpp starts the program itself so): the entry then runs
// run_box_process with the title and the text that follow, and ends.
inline constexpr char kBoxArgument[] = "--error-box";
// Called by the entry with its argv[0] before anything else: the box's
// process is started from the same program.
void remember_program(const char* argv0);
// The box's own process: shows the box and gives the exit code.
int run_box_process(const char* title, const char* text);

// `text` with every line longer than `width` characters (UTF-8) broken: after
// the last blank that leaves a line within it (the blank dropped), else after
// the last '/' (a path at its separators), else at `width` itself.
std::string wrap_lines(const std::string& text, size_t width);

// How many characters a line of the box may hold on a screen `screen_w`
// pixels wide: about three quarters of it, at most 100.
size_t box_line_width(int screen_w);

}  // namespace kelda
