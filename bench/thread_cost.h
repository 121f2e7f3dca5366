// What threads have cost so far, read from /proc: their voluntary context
// switches (each is a sleep and a wake-up) and their time on a CPU. The pad
// and node watches read it before and after a spell they measure.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace kelda::bench {

struct ThreadCost {
    long long switches = 0;
    long long cpu_ns = 0;
};

// One thread's, from its folder (/proc/PID/task/TID); a figure it does not
// have (the thread has gone) is -1.
inline ThreadCost thread_cost(const std::string& dir) {
    ThreadCost c{-1, -1};
    std::ifstream status(dir + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            c.switches = std::atoll(line.c_str() + 24);
            break;
        }
    std::ifstream sched(dir + "/schedstat");
    long long ns = 0;
    if (sched >> ns) c.cpu_ns = ns;
    return c;
}

inline ThreadCost thread_cost(pid_t tid) { return thread_cost("/proc/self/task/" + std::to_string(tid)); }

// Summed over the threads of a process ("self" or its pid), all but thread
// `skip` (the measuring one, say); false when the process is not there.
inline bool process_cost(const std::string& process, ThreadCost& sum, pid_t skip = 0) {
    sum = ThreadCost{};
    const std::string tasks = "/proc/" + process + "/task";
    DIR* d = opendir(tasks.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.' || (skip && std::atoi(e->d_name) == skip)) continue;
        const ThreadCost c = thread_cost(tasks + "/" + e->d_name);
        if (c.switches >= 0) sum.switches += c.switches;
        if (c.cpu_ns >= 0) sum.cpu_ns += c.cpu_ns;
    }
    closedir(d);
    return true;
}

}  // namespace kelda::bench
