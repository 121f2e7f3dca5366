#include "desktop/message_box.h"

#include <SDL.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace kelda {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_signal = 0;
int g_wake = -1;          // the write end of the pipe that wakes the waiting game
const char* g_program = nullptr;  // the program's argv[0]: the box's process runs it

void take_signal(int signal) {
    g_signal = signal;
    const int saved = errno;
    const char byte = 1;
    if (write(g_wake, &byte, 1) < 0) {
    }  // a full pipe has woken it already
    errno = saved;
}

// In the box's process: a signal, or the game's end, takes down the whole
// group, SDL's own child that draws the box included.
void end_the_group(int) { kill(0, SIGKILL); }

// SDL's box takes the locale from the environment; one whose characters are
// not UTF-8 would cut the text at its first letter beyond ASCII.
void use_utf8_locale() {
    const char* here = std::setlocale(LC_ALL, "");
    if (here && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            setenv("LC_ALL", name, 1);
            return;
        }
    }
}

// The box's standard input is a pipe whose other end only the game holds:
// it hangs up when the game ends, however it ends.
void* end_with_the_game(void*) {
    for (;;) {
        pollfd game{STDIN_FILENO, POLLIN, 0};
        if (poll(&game, 1, -1) < 0 && errno == EINTR) continue;
        char byte;
        if (read(STDIN_FILENO, &byte, 1) > 0) continue;  // nothing is written; read all the same
        end_the_group(0);
    }
}

bool set_flags(int fd, bool nonblocking) {
    const int fd_flags = fcntl(fd, F_GETFD);
    if (fd_flags < 0 || fcntl(fd, F_SETFD, fd_flags | FD_CLOEXEC) != 0) return false;
    if (!nonblocking) return true;
    const int fl_flags = fcntl(fd, F_GETFL);
    return fl_flags >= 0 && fcntl(fd, F_SETFL, fl_flags | O_NONBLOCK) == 0;
}

// A pipe whose ends close when the program is replaced (and, when asked,
// whose reads and writes never wait).
bool make_pipe(int ends[2], bool nonblocking) {
    if (pipe(ends) != 0) return false;
    if (set_flags(ends[0], nonblocking) && set_flags(ends[1], nonblocking)) return true;
    close(ends[0]);
    close(ends[1]);
    return false;
}

// Starts the program itself as the box's process: in a group of its own
// (Ctrl+C reaches the game, which takes the box down), the ending signals at
// their defaults, none blocked, its standard input the read end of `life`.
// Between the fork and the exec nothing runs but what posix_spawn does, as
// the other threads of the game (the sound, the pads' watches) may hold any
// lock at that moment. The program is found as the shell found it: by
// argv[0]'s path, or in PATH when it names none. 0 when it cannot be started.
pid_t spawn_box(const std::string& title, const std::string& text, int life_read) {
    if (!g_program || !*g_program) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return 0;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return 0;
    }
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int signal : kEndingSignals) sigaddset(&defaults, signal);
    sigemptyset(&none);
    pid_t box = 0;
    char* const argv[] = {const_cast<char*>(g_program), const_cast<char*>(kBoxArgument),
                          const_cast<char*>(title.c_str()), const_cast<char*>(text.c_str()), nullptr};
    if (posix_spawn_file_actions_adddup2(&actions, life_read, STDIN_FILENO) == 0 &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                                  POSIX_SPAWN_SETSIGMASK) == 0 &&
        posix_spawnattr_setpgroup(&attributes, 0) == 0 && posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
        posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
        posix_spawnp(&box, g_program, &actions, &attributes, argv, environ) != 0)
        box = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return box;
}

}  // namespace

void remember_program(const char* argv0) { g_program = argv0; }

int run_box_process(const char* title, const char* text) {
    struct sigaction end{};
    end.sa_handler = end_the_group;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, nullptr);
    // At the process limit the box is shown all the same, without the
    // watch: the game's ending signals still take it down, and only a game
    // killed outright leaves it up.
    pthread_t watch;
    if (pthread_create(&watch, nullptr, end_with_the_game, nullptr) == 0) pthread_detach(watch);
    use_utf8_locale();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    _exit(0);  // the watching thread stays in its poll()
}

// The box is shown by a process of its own, which the game waits for while
// it heeds its ending signals: one of them takes the box down, and then
// reaches the game as it would have without the box (its handler then, or
// its default action). Where no such process can be started, the box is
// shown in the game's own.
void show_box_apart(const std::string& title, const std::string& text, SDL_Window* parent) {
    int wake[2], life[2];
    if (!make_pipe(wake, true)) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
        return;
    }
    if (!make_pipe(life, false)) {
        close(wake[0]);
        close(wake[1]);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
        return;
    }
    g_signal = 0;
    g_wake = wake[1];
    struct sigaction take{}, before[3];
    take.sa_handler = take_signal;
    sigemptyset(&take.sa_mask);
    for (int i = 0; i < 3; ++i) {
        sigaction(kEndingSignals[i], &take, &before[i]);
        // A signal the game was started to ignore (SIGINT in the background) stays ignored.
        if (before[i].sa_handler == SIG_IGN) sigaction(kEndingSignals[i], &before[i], nullptr);
    }

    const pid_t box = spawn_box(title, text, life[0]);
    close(life[0]);
    if (box <= 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
    } else {
        for (;;) {
            int status;
            const pid_t done = waitpid(box, &status, WNOHANG);
            if (done == box || (done < 0 && errno != EINTR)) break;
            if (g_signal) {
                kill(-box, SIGKILL);
                kill(box, SIGKILL);
                while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
                }
                break;
            }
            pollfd woken{wake[0], POLLIN, 0};
            poll(&woken, 1, 100);  // a signal wakes it; the box's end is looked for this often
        }
    }
    close(life[1]);

    for (int i = 0; i < 3; ++i) sigaction(kEndingSignals[i], &before[i], nullptr);
    g_wake = -1;
    close(wake[0]);
    close(wake[1]);
    if (g_signal) raise(g_signal);
}

void tell(const std::string&, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace kelda
