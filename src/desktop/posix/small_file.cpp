#include "desktop/small_file.h"

#include "desktop/sized_read.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelda {

namespace {

// What a file that is not a regular file is, in words.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

std::string not_regular(mode_t mode) {
    const std::string kind = kind_of(mode);
    return kind == "not a regular file" ? "it is not a regular file" : "it is " + kind + ", not a regular file";
}

// A name that is there, as a link to nothing: said so, with where it points
// ("No such file or directory" would belie the name that ls shows).
bool dangling_link(const std::string& path, std::string& error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
    target.resize(n > 0 ? static_cast<size_t>(n) : 0);
    error = "it is a link to a missing file" + (target.empty() ? std::string() : " (" + target + ")");
    return true;
}

}  // namespace

// A pipe, a device or a socket under a wave file's name must not hold up the
// start: the kind of file is looked at before it is opened, the open never
// waits (O_NONBLOCK: a named pipe with no writer would block a plain open for
// ever), and what was opened is looked at again, in case the name was swapped
// in between. A regular file is read only after its size has been checked.
bool read_small_file(const std::string& path, std::string& bytes, std::string& error, bool& missing) {
    missing = false;
    bytes.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        const int why = errno;
        if (why == ENOENT && dangling_link(path, error)) return false;
        missing = why == ENOENT;
        error = std::strerror(why);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(st.st_mode);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(st.st_mode);
        return false;
    }
    return read_sized(st.st_size, bytes, error, [fd, &error](char* to, size_t most) -> int64_t {
        for (;;) {
            const ssize_t n = ::read(fd, to, most);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return -1;
        }
    });
}

}  // namespace kelda
