// What the small-file readers of every operating system share, once the file
// is open and its size known: the cue's size limit, and a read that notices a
// file grown since its size was taken. Used by posix/small_file.cpp and
// windows/small_file.cpp.
#pragma once

#include "desktop/wave.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelda {

// Reads a file of `size` bytes into `bytes` through `read_some(buffer, most)`,
// which gives the number of bytes read, 0 at the end, or a negative number
// with `error` set. False with `error` for a file over kMaxWaveBytes.
template <class ReadSome>
bool read_sized(int64_t size, std::string& bytes, std::string& error, ReadSome read_some) {
    static const char kTooLarge[] = "the file is too large for a sound cue";
    if (size < 0 || static_cast<uint64_t>(size) > kMaxWaveBytes) {
        error = kTooLarge;
        return false;
    }
    // Read what the size promises and one byte more, which tells a file that
    // has grown since from one that has not.
    bytes.resize(static_cast<size_t>(size) + 1);
    size_t have = 0;
    while (have < bytes.size()) {
        const int64_t n = read_some(&bytes[have], bytes.size() - have);
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > kMaxWaveBytes) {
        error = kTooLarge;
        bytes.clear();
        return false;
    }
    bytes.resize(have);
    return true;
}

}  // namespace kelda
