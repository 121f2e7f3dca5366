// Small in-memory PNG files for tests: any colour type and bit depth, built
// from raw scanlines, so that a test can hand the decoder (or the screen) the
// very file that its case needs, a damaged one included.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelda::testing {

// One chunk: length, type, data and the CRC over type and data.
inline std::string png_chunk(const std::string& type, const std::string& data) {
    std::string out;
    auto put32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
    };
    put32(static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    put32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

struct PngHeader {
    uint32_t width = 0, height = 0;
    int depth = 8;
    int colour_type = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
};

// A PNG file: the header, the extra chunks (such as PLTE or tRNS) before the
// image data, and `scanlines`, the raw rows one after another, which get the
// filter byte None each (every row is `row_bytes` long).
inline std::string png_file(const PngHeader& h, const std::string& scanlines, size_t row_bytes,
                            const std::vector<std::pair<std::string, std::string>>& chunks = {}) {
    std::string ihdr;
    for (uint32_t v : {h.width, h.height})
        for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>(v >> shift);
    ihdr += static_cast<char>(h.depth);
    ihdr += static_cast<char>(h.colour_type);
    ihdr += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    std::string raw;
    for (size_t at = 0; at < scanlines.size(); at += row_bytes) raw += '\0' + scanlines.substr(at, row_bytes);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packed_size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    std::string file("\x89PNG\r\n\x1a\n", 8);
    file += png_chunk("IHDR", ihdr);
    for (const auto& [type, data] : chunks) file += png_chunk(type, data);
    file += png_chunk("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
    file += png_chunk("IEND", "");
    return file;
}

}  // namespace kelda::testing
