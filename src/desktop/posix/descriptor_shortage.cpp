#include "desktop/posix/descriptor_shortage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace kelda {

// A display connection, and the libraries SDL loads for it, want a few
// descriptors: fewer than this free is taken as the cause.
std::string descriptor_shortage() {
    constexpr int kWanted = 8;
    int fds[kWanted];
    int free = 0;
    while (free < kWanted && (fds[free] = dup(STDERR_FILENO)) >= 0) ++free;
    const int why = errno;
    for (int i = 0; i < free; ++i) close(fds[i]);
    if (free == kWanted || (why != EMFILE && why != ENFILE)) return {};
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return "too few file descriptors are free (" + std::to_string(free) + "; this process may have " +
           std::to_string(limit.rlim_cur) + " open: ulimit -n)";
}

}  // namespace kelda
