#include "desktop/copy_slot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kelda {

namespace {

// The user's runtime folder, else /tmp with the user's id in the name.
std::string slot_file(int slot) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/kelda-copy-" + std::to_string(slot) + ".lock";
    return "/tmp/kelda-" + std::to_string(getuid()) + "-copy-" + std::to_string(slot) + ".lock";
}

}  // namespace

// A slot is a file locked for as long as its copy runs: the descriptor is
// kept open (and not handed to any child) until the process ends, when the
// system lets the lock go.
int take_copy_slot() {
    for (int slot = 0; slot < kCopySlots; ++slot) {
        const int fd = ::open(slot_file(slot).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return 0;  // no place for the slots: as the first copy
        struct stat file {};
        if (::fstat(fd, &file) != 0 || file.st_uid != ::getuid()) {  // another user's, in a shared /tmp
            ::close(fd);
            return 0;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return slot;
        ::close(fd);
    }
    return kCopySlots - 1;
}

}  // namespace kelda
