// Small in-memory 24-bit bitmaps for screen tests: a picture drawn by a
// function of (x, y), reading a pixel back from a composed frame, and
// comparing two frames (with what differs, and both kept, where they do).
#pragma once

#include "toolkit/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace kelda::testing {

// Rgb is the form shared by both directions: bitmap() encodes a function's colours as BMP bytes,
// and pixel() unpacks a frame's 32-bit value into the same type, so a test can compare them with
// ==.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// #rrggbb, as a failed EXPECT_EQ shows a colour.
inline std::string hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}
inline void PrintTo(Rgb c, std::ostream* out) { *out << hex(c); }

inline std::string bitmap(int w, int h, const std::function<Rgb(int x, int y)>& colour) {
    // BMP rows are padded to a multiple of 4 bytes: w = 3 needs 9 bytes and takes 12.
    const int row = (w * 3 + 3) & ~3;
    std::string bytes(54 + static_cast<size_t>(row) * h, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = colour(x, y);
            // A positive height in the header means rows stored bottom up, so with h = 6 the top
            // row, y = 0, goes into stored row 5.
            size_t at = 54 + static_cast<size_t>(h - 1 - y) * row + static_cast<size_t>(x) * 3;
            bytes[at] = static_cast<char>(c.b);
            bytes[at + 1] = static_cast<char>(c.g);
            bytes[at + 2] = static_cast<char>(c.r);
        }
    return bytes;
}

inline Rgb pixel(const Pixels& p, int x, int y) {
    const uint32_t v = p.row(y)[x];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// `p` as a bitmap file's bytes.
inline std::string bitmap(const Pixels& p) {
    return bitmap(p.width, p.height, [&](int x, int y) { return pixel(p, x, y); });
}

// The folder of the running test's own files: differing/SUITE.NAME under
// the tests' working folder.
inline std::filesystem::path test_output_folder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == ' '; }, '_');
    return std::filesystem::path("differing") / name;
}

// Whether `actual` is `expected`, pixel for pixel. Where it is not, the
// failure says how: the sizes, or how many pixels differ, the box round them
// and the first of them in reading order with both colours; and both
// pictures are kept as bitmaps in the test's output folder.
inline ::testing::AssertionResult same_pixels(const Pixels& actual, const Pixels& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "the picture is " << actual.width << " x " << actual.height
                                             << ", the expected one " << expected.width << " x " << expected.height;
    long count = 0;
    int first_x = 0, first_y = 0, left = actual.width, top = actual.height, right = -1, bottom = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            if (actual.row(y)[x] == expected.row(y)[x]) continue;
            if (count++ == 0) first_x = x, first_y = y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (count == 0) return ::testing::AssertionSuccess();
    const std::filesystem::path folder = test_output_folder();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "actual.bmp", std::ios::binary) << bitmap(actual);
    std::ofstream(folder / "expected.bmp", std::ios::binary) << bitmap(expected);
    return ::testing::AssertionFailure()
           << count << " pixels differ, within (" << left << ", " << top << ")-(" << right << ", " << bottom
           << "); the first: (" << first_x << ", " << first_y << ") is " << hex(pixel(actual, first_x, first_y))
           << ", not " << hex(pixel(expected, first_x, first_y)) << " (both pictures kept in "
           << std::filesystem::absolute(folder).string() << ")";
}

}  // namespace kelda::testing
