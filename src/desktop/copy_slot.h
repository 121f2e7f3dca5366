// Which copy of the game this is among those the user runs at once: the
// first takes slot 0, a second one started while it runs slot 1, and so on,
// each slot held for as long as its copy runs (and let go by the system when
// it ends, however it ends). The SDL backend opens a later copy's window a
// little below and right of the first's, not exactly over it. Twins: posix/
// (locked files in the user's runtime folder), windows/ (named mutexes),
// generic/ (always 0).
#pragma once

namespace kelda {

// How many copies are told apart; every copy past the last takes the last.
constexpr int kCopySlots = 8;

// The lowest free slot, taken; 0 when none can be told.
int take_copy_slot();

}  // namespace kelda
