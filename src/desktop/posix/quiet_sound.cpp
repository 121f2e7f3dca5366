#include "desktop/quiet_sound.h"

#include <dlfcn.h>

namespace kelda {

namespace {

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The ALSA library prints its own complaints to stderr when there is no sound
// card; a game that simply runs silent there should say nothing. SDL loads the
// library itself, so the handler is set on the same shared copy.
void quiet_sound_library() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(say_nothing);
}

}  // namespace kelda
