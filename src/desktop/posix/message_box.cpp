#include "desktop/message_box.h"

#include <SDL.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace kelda {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_signal = 0;
int g_wake = -1;  // the write end of the pipe that wakes the waiting game

void take_signal(int signal) {
    g_signal = signal;
    const int saved = errno;
    const char byte = 1;
    if (write(g_wake, &byte, 1) < 0) {
    }  // a full pipe has woken it already
    errno = saved;
}

// In the box's process: a signal (the game's death among them) takes down
// the whole group, SDL's own child that draws the box included.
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

[[noreturn]] void run_box(pid_t game, const std::string& title, const std::string& text, SDL_Window* parent) {
    setpgid(0, 0);  // a group of its own: Ctrl+C reaches the game, which takes the box down
    struct sigaction end{};
    end.sa_handler = end_the_group;
    sigaction(SIGTERM, &end, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != game) _exit(1);  // the game has gone already
    use_utf8_locale();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
    _exit(0);
}

}  // namespace

// The box is shown by a child process, which the game waits for while it
// heeds its ending signals: one of them takes the box down, and then reaches
// the game as it would have without the box (its handler then, or its
// default action).
void show_box_apart(const std::string& title, const std::string& text, SDL_Window* parent) {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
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

    const pid_t game = getpid();
    const pid_t box = fork();
    if (box == 0) run_box(game, title, text, parent);
    if (box < 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
    } else {
        setpgid(box, box);  // at once, so that the group is there to end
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
