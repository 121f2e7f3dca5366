// The program's icon as the window manager gets it, and icon files that must
// be refused without reading past their bytes.
#include "assets/embedded.h"
#include "desktop/icon.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelda {
namespace {

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}

// An ICO of one 16 x 16 4-bit image whose DIB header gives its size as
// `header` and its depth as `bits`; its image is `length` bytes long.
std::vector<uint8_t> icon(uint32_t header, uint16_t bits = 4, uint32_t length = 296) {
    std::vector<uint8_t> b(22 + length);
    put16(b, 2, 1);   // an icon
    put16(b, 4, 1);   // one image
    b[6] = b[7] = 16;
    put32(b, 6 + 8, length);
    put32(b, 6 + 12, 22);
    put32(b, 22, header);
    put32(b, 22 + 4, 16);
    put32(b, 22 + 8, 32);  // colour rows and mask rows
    put16(b, 22 + 12, 1);
    put16(b, 22 + 14, bits);
    return b;
}

TEST(Icon, TheProgramsIconDecodesAt32By32) {
    const std::string_view file = embedded_file("icon.ico");
    SDL_Surface* s = decode_icon(file.data(), file.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 32);
    SDL_FreeSurface(s);
}

TEST(Icon, AWellFormedIconOfItsOwnDecodes) {
    const std::vector<uint8_t> b = icon(40);
    SDL_Surface* s = decode_icon(b.data(), b.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 16);
    SDL_FreeSurface(s);
}

TEST(Icon, RefusesOffsetsOutsideTheImage) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        // 0xFFFFFFC0 + 64 palette bytes is 0 in 32 bits: the pixels would
        // seem to start at the header, and the palette lie 4 GB away.
        {"a header size that wraps round", icon(0xFFFFFFC0u)},
        {"a header size past the image", icon(4096)},
        {"an image cut short", icon(40, 4, 200)},
        {"an 8-bit image", icon(40, 8)},
    };
    for (const auto& c : cases) {
        SDL_Surface* s = decode_icon(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(s, nullptr) << c.what;
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace kelda
