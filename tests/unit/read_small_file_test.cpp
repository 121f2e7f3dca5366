// Reading a wave file from disk before it is decoded: a regular file is read
// whole, a missing one says so (the next folder may have it), and anything
// that is not a regular file, which could block the start for ever (a named
// pipe with no writer) or never end (a device), is refused at once, unread.
#include "desktop/small_file.h"
#include "desktop/wave.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace kelda {
namespace {

using testing::ScratchDir;

// Puts one kind of thing at a time at a path and checks what read_small_file makes of it. A table
// gives each case a function that creates the thing, and the outcome: read with a size, missing,
// or refused with a reason. The loop picks a fresh path, runs that function, calls the reader and
// compares. The things made share one scratch folder, and the socket stays open until the loop is
// over. The helper here has closed its file by the time it returns, so the reader sees all of it.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ReadSmallFile, ReadsRegularFilesAndRefusesEverythingElseAtOnce) {
    // This name is part of a message expected below (/tmp/kelda-read-), so the two must change
    // together.
    ScratchDir dir("kelda-read");
    ASSERT_TRUE(dir.ok());
    int socket_fd = -1;
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;  // makes the thing at this path
        bool reads;
        // True only where nothing is at the path. A link to a missing file is refused instead,
        // with a reason.
        bool missing;
        const char* error;  // part of the reason, when it is refused
        size_t size;        // when it reads
    };
    const Case cases[] = {
        {"a regular file", [](const std::string& p) { write_file(p, "RIFF and so on"); }, true, false, "", 14},
        {"an empty file", [](const std::string& p) { write_file(p, ""); }, true, false, "", 0},
        {"a file of exactly the largest size",
         [](const std::string& p) { write_file(p, std::string(kMaxWaveBytes, 'x')); }, true, false, "", kMaxWaveBytes},
        {"a link to a regular file",
         [&](const std::string& p) {
             // Named apart from the case-N.wav paths, so it cannot sit where a later case wants
             // its own thing.
             write_file(dir / "target", "twelve bytes");
             ASSERT_EQ(symlink((dir / "target").c_str(), p.c_str()), 0);
         },
         true, false, "", 12},
        {"no such file", [](const std::string&) {}, false, true, "No such file", 0},
        {"a link to nothing, which is there but names a missing file",
         [&](const std::string& p) { ASSERT_EQ(symlink((dir / "nowhere").c_str(), p.c_str()), 0); }, false, false,
         "it is a link to a missing file (/tmp/kelda-read-", 0},
        {"a file one byte too large",
         [](const std::string& p) { write_file(p, std::string(kMaxWaveBytes + 1, 'x')); }, false, false,
         "too large", 0},
        {"a sparse file of a gigabyte, refused by its size",
         [](const std::string& p) {
             write_file(p, "");
             // Lengthens the empty file to 1 << 30 = 1073741824 bytes without writing them, so the
             // case needs hardly any disk.
             ASSERT_EQ(truncate(p.c_str(), 1 << 30), 0);
         },
         false, false, "too large", 0},
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }, false, false,
         "it is a folder, not a regular file", 0},
        {"a named pipe with no writer", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false,
         false, "it is a named pipe, not a regular file", 0},
        {"a link to a named pipe",
         [&](const std::string& p) {
             ASSERT_EQ(mkfifo((dir / "fifo-target").c_str(), 0644), 0);
             ASSERT_EQ(symlink((dir / "fifo-target").c_str(), p.c_str()), 0);
         },
         false, false, "it is a named pipe, not a regular file", 0},
        {"a socket",
         [&](const std::string& p) {
             socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(socket_fd, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // Strictly less, because strcpy adds a NUL after the path.
             ASSERT_LT(p.size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, p.c_str());
             // It is bind that makes the socket appear at the path.
             ASSERT_EQ(bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ASSERT_EQ(listen(socket_fd, 1), 0);
         },
         false, false, "it is a socket, not a regular file", 0},
        {"a link to a device that never ends",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, false, false,
         "it is a character device, not a regular file", 0},
        {"a link to the terminal device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/tty", p.c_str()), 0); },
         false, false, "it is a character device, not a regular file", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / ("case-" + std::to_string(n++) + ".wav");
        // An ASSERT that fails in here leaves only that function: the checks below still run, and
        // so do the other cases.
        c.make(path);
        // Filled beforehand, so that a refusal or an empty file that leaves the string untouched
        // is caught.
        std::string bytes = "left over", error;
        // Starts as the wrong answer, so the reader has to set it in every case.
        bool missing = !c.missing;
        const bool read = read_small_file(path, bytes, error, missing);
        EXPECT_EQ(read, c.reads) << error;
        EXPECT_EQ(missing, c.missing);
        if (c.reads) {
            EXPECT_EQ(bytes.size(), c.size);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << "the reason given: " << error;
            EXPECT_TRUE(bytes.empty()) << "nothing is read from what is refused";
        }
    }
    if (socket_fd >= 0) close(socket_fd);
}

}  // namespace
}  // namespace kelda
