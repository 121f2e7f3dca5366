#include "desktop/quiet_sound.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>

namespace kelda {

namespace {

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The ALSA library prints its own complaints to stderr when there is no sound
// card; a game that simply runs silent there should say nothing. SDL loads the
// library itself, so the handler is set on the same shared copy.
//
// The PulseAudio client library, which SDL tries first, says on stderr when
// it cannot make its folder under XDG_RUNTIME_DIR or HOME (unset, not
// writable, bogus): what it has to say goes to the system log instead,
// unless the user has chosen where it goes. This runs before SDL's audio
// starts and before the pads' watches, while no other thread reads the
// environment.
void quiet_sound_library() {
    if (!std::getenv("PULSE_LOG_SYSLOG") && !std::getenv("PULSE_LOG_JOURNAL") && !std::getenv("PULSE_LOG_FILE"))
        setenv("PULSE_LOG_SYSLOG", "1", 0);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(say_nothing);
}

}  // namespace kelda
