// The node watch, with pipes and socket pairs standing for pads' device
// nodes (the watch reads the one end, the test writes or hangs up the other):
// input is told once per burst and drained, held back in the quiet spell but
// told when it ends, a node that hangs up is dropped and told once, a node
// removed is closed, a node without input is never told, and a node is
// opened by its path and read without blocking.
#include "desktop/linux/node_watch.h"

#include "support/arrivals.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace kelda {
namespace {

using namespace std::chrono_literals;
using Told = std::vector<std::string>;

// What the watch told, in order: "input", or "gone " and the node's id.
class Heard {
public:
    NodeWatch::Input input() {
        return [this] { told_.add("input"); };
    }
    NodeWatch::Gone gone() {
        return [this](int id) { told_.add("gone " + std::to_string(id)); };
    }
    // All told once `n` things are (or after 5 s, so that a fault fails the
    // test rather than hangs it).
    Told wait_for(size_t n) { return told_.copy_once(n, 5s); }

private:
    testing::Arrivals<std::string> told_;
};

// A stand-in for a node: `watched` goes to the watch, non-blocking as a node
// that the watch opens; the test writes on `peer` or closes it (a pad pulled out).
struct Ends {
    int watched = -1, peer = -1;
};

// The kinds of stand-in, each with a way to tell how much the watch has left
// unread of what was written on the peer.
struct Kind {
    const char* name;
    Ends (*make)();
    int (*unread)(int peer);
};

const Kind kKinds[] = {
    {"pipe",
     [] {
         int p[2] = {-1, -1};
         EXPECT_EQ(pipe2(p, O_NONBLOCK | O_CLOEXEC), 0);
         return Ends{p[0], p[1]};
     },
     [](int peer) {
         int n = -1;
         ioctl(peer, FIONREAD, &n);  // the pipe's content, from either end
         return n;
     }},
    {"socket pair",
     [] {
         int s[2] = {-1, -1};
         EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s), 0);
         return Ends{s[0], s[1]};
     },
     [](int peer) {
         int n = -1;
         ioctl(peer, SIOCOUTQ, &n);  // sent and not yet read by the other end
         return n;
     }},
};

void send_input(int peer, size_t bytes) {
    const std::string burst(bytes, 'x');
    ASSERT_EQ(write(peer, burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
}

// Whether the other end of `peer` has been closed, waiting up to 5 s for it.
bool other_end_closed(int peer) {
    pollfd p{peer, 0, 0};  // a hang-up or error is told for no events asked
    return poll(&p, 1, 5000) == 1 && (p.revents & (POLLERR | POLLHUP));
}

TEST(NodeWatch, TellsInputOncePerBurstAndDrainsIt) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Heard heard;
        NodeWatch watch(heard.input(), heard.gone());
        const Ends a = kind.make(), b = kind.make();
        ASSERT_TRUE(watch.add(1, a.watched));
        ASSERT_TRUE(watch.add(2, b.watched));

        send_input(a.peer, 256 * 24);  // 256 evdev events at once: more than one read takes
        EXPECT_EQ(heard.wait_for(1), Told{"input"});
        EXPECT_EQ(kind.unread(a.peer), 0);  // all read before telling
        send_input(a.peer, 24);  // more, maybe in the quiet spell: told when it ends
        EXPECT_EQ(heard.wait_for(2), (Told{"input", "input"}));
        EXPECT_EQ(kind.unread(a.peer), 0);
        close(b.peer);  // told after anything left over from the bursts
        EXPECT_EQ(heard.wait_for(3), (Told{"input", "input", "gone 2"}));
        close(a.peer);
    }
}

TEST(NodeWatch, HoldsInputBackInTheQuietSpellButNotAHangUp) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Heard heard;
        NodeWatch watch(heard.input(), heard.gone(), 10 * 60 * 1000);
        const Ends a = kind.make(), b = kind.make();
        ASSERT_TRUE(watch.add(1, a.watched));
        ASSERT_TRUE(watch.add(2, b.watched));

        send_input(a.peer, 24);
        EXPECT_EQ(heard.wait_for(1), Told{"input"});
        send_input(a.peer, 24);  // a stick that jitters on
        send_input(a.peer, 24);
        close(b.peer);
        EXPECT_EQ(heard.wait_for(2), (Told{"input", "gone 2"}));
        EXPECT_GT(kind.unread(a.peer), 0);  // left for when the spell ends
        EXPECT_EQ(watch.size(), 1u);
        close(a.peer);
    }
}

TEST(NodeWatch, ClosesRemovedNodesDropsHungUpOnesAndKeepsSilentOnesQuiet) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Heard heard;
        NodeWatch watch(heard.input(), heard.gone());
        const Ends silent = kind.make(), removed = kind.make(), pulled = kind.make();
        ASSERT_TRUE(watch.add(1, silent.watched));
        ASSERT_TRUE(watch.add(2, removed.watched));
        ASSERT_TRUE(watch.add(3, pulled.watched));

        watch.remove(2);
        watch.remove(99);  // not watched: nothing
        EXPECT_EQ(watch.size(), 2u);
        EXPECT_TRUE(other_end_closed(removed.peer));
        // The first thing told is the hang-up: the silent node, the removed
        // one and the pulled one before it tell nothing.
        close(pulled.peer);
        EXPECT_EQ(heard.wait_for(1), Told{"gone 3"});
        EXPECT_EQ(watch.size(), 1u);
        // The silent node is still watched, and the pulled one is not told
        // again (as it would be, at once, if it were still polled).
        send_input(silent.peer, 24);
        EXPECT_EQ(heard.wait_for(2), (Told{"gone 3", "input"}));
        for (int fd : {silent.peer, removed.peer}) close(fd);
    }
}

TEST(NodeWatch, OpensANodeByItsPathWithoutBlocking) {
    const testing::ScratchDir dir("kelda-nodes");
    ASSERT_TRUE(dir.ok());
    const std::string fifo = dir / "event3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        Heard heard;
        NodeWatch watch(heard.input(), heard.gone());
        EXPECT_FALSE(watch.open(1, dir / "event4"));  // no such node
        EXPECT_FALSE(watch.open(2, "event3"));        // not a node's path
        // Opened with a writer there, so that it could not block; but read
        // from blocking, the watch would never finish draining it, nor tell.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_TRUE(watch.open(3, fifo));
        send_input(writer, 24);
        EXPECT_EQ(heard.wait_for(1), Told{"input"});
        close(writer);
        EXPECT_EQ(heard.wait_for(2), (Told{"input", "gone 3"}));
        EXPECT_EQ(watch.size(), 0u);
    }
}

}  // namespace
}  // namespace kelda
