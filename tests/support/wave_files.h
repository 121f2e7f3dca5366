// Small PCM wave files for the cue tests, built in memory.
#pragma once

#include <cstdint>
#include <string>

namespace kelda::testing {

// Appends a little-endian number, as wave files hold them.
inline void put16(std::string& s, uint16_t v) { s += char(v & 255), s += char(v >> 8); }
inline void put32(std::string& s, uint32_t v) { put16(s, uint16_t(v & 0xFFFF)), put16(s, uint16_t(v >> 16)); }

// A PCM wave file of `frames` frames; `declared` overrides the data chunk's
// length field, and `between` goes between the format and the data chunks.
inline std::string wave(int rate, int channels, int bits, uint32_t frames, int64_t declared = -1,
                        const std::string& between = "") {
    const uint32_t block = uint32_t(channels * bits / 8);
    std::string fmt;
    put16(fmt, 1), put16(fmt, uint16_t(channels)), put32(fmt, uint32_t(rate)), put32(fmt, uint32_t(rate) * block);
    put16(fmt, uint16_t(block)), put16(fmt, uint16_t(bits));
    std::string data(frames * block, '\x10');
    std::string body = "WAVEfmt ";
    put32(body, uint32_t(fmt.size()));
    body += fmt + between + "data";
    put32(body, declared < 0 ? uint32_t(data.size()) : uint32_t(declared));
    body += data;
    std::string file = "RIFF";
    put32(file, uint32_t(body.size()));
    return file + body;
}

}  // namespace kelda::testing
