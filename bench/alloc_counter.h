// Counts the program's heap allocations through operator new: how many were
// made in all, and how many (and how many bytes) are alive. Linking
// alloc_counter.cpp into a binary replaces its global operator new and delete.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelda::alloc {

struct Counts {
    uint64_t made = 0;    // allocations since the start
    int64_t live = 0;     // allocations not yet freed
    int64_t live_bytes = 0;
};

Counts now();

}  // namespace kelda::alloc
