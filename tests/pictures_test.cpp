// Checks the committed pictures and icon against the window description:
// every picture is there, of its component's size, in the one BMP form the
// window loads; keyed pictures key out only their background; pressed looks
// fit the case around their buttons; the icon is a 16-colour ICO with a mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/window_description.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = KELDA_ASSETS_DIR;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Lets a failing check name the colour it found.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

constexpr Rgb kMagenta{255, 0, 255};

int distance_squared(Rgb a, Rgb b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned u16(const std::vector<std::uint8_t>& d, std::size_t at) { return d[at] | d[at + 1] << 8; }
std::int32_t s32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return std::int32_t(std::uint32_t(u16(d, at)) | std::uint32_t(u16(d, at + 2)) << 16);
}

// A picture as the window loads it; `error` says why a file is not one.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first
    std::string error;
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Bitmap load_bmp(const fs::path& path) {
    Bitmap bmp;
    auto fail = [&](const char* why) {
        bmp.error = why;
        return bmp;
    };
    const auto d = read_file(path);
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return fail("not a BMP file");
    if (s32(d, 14) != 40) return fail("not a BITMAPINFOHEADER");
    if (u16(d, 28) != 24) return fail("not 24 bits a pixel");
    if (s32(d, 30) != 0) return fail("compressed");
    if (s32(d, 46) != 0 || s32(d, 10) != 54) return fail("has a palette");
    bmp.width = s32(d, 18);
    bmp.height = s32(d, 22);
    if (bmp.width <= 0 || bmp.height <= 0) return fail("not a bottom-up bitmap");
    const std::size_t row = (std::size_t(bmp.width) * 3 + 3) / 4 * 4;
    if (d.size() < 54 + row * bmp.height) return fail("truncated");
    bmp.pixels.resize(std::size_t(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            const std::size_t at = 54 + row * (bmp.height - 1 - y) + std::size_t(x) * 3;
            bmp.pixels[std::size_t(y) * bmp.width + x] = {d[at + 2], d[at + 1], d[at]};
        }
    return bmp;
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(kAssets / "window.txt");
        std::ostringstream text;
        text << in.rdbuf();
        window_ = new kelda::WindowDescription(kelda::parse_window_description(text.str()));
        for (const auto& file : window_->picture_files())
            (*bitmaps_)[file] = load_bmp(kAssets / "pictures" / file);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    static std::vector<const kelda::ComponentSpec*> pictures() {
        std::vector<const kelda::ComponentSpec*> out;
        for (const auto& c : window_->components)
            if (c.kind == kelda::ComponentKind::Picture) out.push_back(&c);
        return out;
    }
    static const Bitmap& bitmap(const kelda::ComponentSpec& c) { return bitmaps_->at(c.file); }
    static const kelda::ComponentSpec& backdrop() { return *pictures().front(); }

    static inline kelda::WindowDescription* window_ = nullptr;
    static inline std::map<std::string, Bitmap>* bitmaps_ = new std::map<std::string, Bitmap>;
};

TEST_F(Pictures, EveryPictureIsAFileOfItsComponentsSize) {
    ASSERT_EQ(window_->picture_files().size(), 30u);
    for (const auto* c : pictures()) {
        SCOPED_TRACE(c->name + " " + c->file);
        const Bitmap& b = bitmap(*c);
        ASSERT_EQ(b.error, "");
        EXPECT_EQ(b.width, c->width);
        EXPECT_EQ(b.height, c->height);
    }
    EXPECT_EQ(backdrop().width, window_->width);
    EXPECT_EQ(backdrop().height, window_->height);

    // No stray files beside them, and no two files alike.
    const auto files = window_->picture_files();
    for (const auto& entry : fs::directory_iterator(kAssets / "pictures"))
        EXPECT_NE(std::find(files.begin(), files.end(), entry.path().filename().string()), files.end())
            << entry.path().filename() << " is not a picture of the window";
    std::set<std::vector<std::uint8_t>> contents;
    for (const auto& file : files) EXPECT_TRUE(contents.insert(read_file(kAssets / "pictures" / file)).second) << file;
}

TEST_F(Pictures, KeyedPicturesLeaveOutOnlyTheirMagentaBackground) {
    for (const auto* c : pictures()) {
        if (!c->keyed) continue;
        SCOPED_TRACE(c->name + " " + c->file);
        const Bitmap& b = bitmap(*c);
        ASSERT_EQ(b.error, "");
        EXPECT_EQ(b.at(0, b.height - 1), kMagenta) << "bottom-left pixel";
        int figure = 0, near_key = 0;
        for (const Rgb& p : b.pixels) {
            if (p == kMagenta) continue;
            ++figure;
            if (distance_squared(p, kMagenta) <= 60 * 60) ++near_key;
        }
        EXPECT_EQ(near_key, 0) << "figure pixels close to the key colour";
        EXPECT_GT(figure, b.width * b.height / 8) << "hardly any figure";
        EXPECT_GT(b.width * b.height - figure, 0) << "no background";
    }
}

TEST_F(Pictures, OpaquePicturesHaveNoKeyColour) {
    for (const auto* c : pictures()) {
        if (c->keyed) continue;
        SCOPED_TRACE(c->name + " " + c->file);
        const Bitmap& b = bitmap(*c);
        ASSERT_EQ(b.error, "");
        for (const Rgb& p : b.pixels) ASSERT_GT(distance_squared(p, kMagenta), 60 * 60);
    }
}

// A pressed look covers its painted button: along its border it must be the
// case picture beneath it, and inside it the button must look different.
TEST_F(Pictures, PressedLooksFitTheCaseAroundTheirButtons) {
    const Bitmap& face = bitmap(backdrop());
    ASSERT_EQ(face.error, "");
    int looks = 0;
    for (const auto* c : pictures()) {
        if (c->keyed || c == &backdrop()) continue;
        SCOPED_TRACE(c->name + " at " + std::to_string(c->left) + "," + std::to_string(c->top));
        ++looks;
        const Bitmap& look = bitmap(*c);
        ASSERT_EQ(look.error, "");
        ASSERT_LE(c->left + look.width, face.width);
        ASSERT_LE(c->top + look.height, face.height);
        int worst = 0, changed = 0;
        for (int y = 0; y < look.height; ++y)
            for (int x = 0; x < look.width; ++x) {
                const int d = distance_squared(look.at(x, y), face.at(c->left + x, c->top + y));
                const bool border = x == 0 || y == 0 || x == look.width - 1 || y == look.height - 1;
                if (border) worst = std::max(worst, d);
                else if (d > 24 * 24) ++changed;
            }
        EXPECT_LE(worst, 6 * 6) << "the border differs from the case beneath";
        EXPECT_GT(changed, look.width * look.height / 10) << "the button does not look pushed in";
    }
    EXPECT_EQ(looks, 6);
}

TEST(Icon, IsOne32By32ImageIn16ColoursWithAMask) {
    const auto d = read_file(kAssets / "icon.ico");
    ASSERT_GE(d.size(), 22u);
    EXPECT_EQ(u16(d, 0), 0u);
    EXPECT_EQ(u16(d, 2), 1u) << "an icon";
    ASSERT_EQ(u16(d, 4), 1u) << "one image";
    EXPECT_EQ(d[6], 32);
    EXPECT_EQ(d[7], 32);
    const std::size_t bytes = std::size_t(s32(d, 14)), at = std::size_t(s32(d, 18));
    constexpr std::size_t kColour = 32 * 32 / 2, kMask = 32 * 4, kPalette = 16 * 4;
    ASSERT_EQ(bytes, 40 + kPalette + kColour + kMask);
    ASSERT_EQ(d.size(), at + bytes);
    EXPECT_EQ(s32(d, at), 40);
    EXPECT_EQ(s32(d, at + 4), 32);
    EXPECT_EQ(s32(d, at + 8), 64) << "colour and mask together";
    EXPECT_EQ(u16(d, at + 14), 4u) << "bits a pixel";
    EXPECT_EQ(s32(d, at + 16), 0);

    const std::array<Rgb, 16> standard = {{{0, 0, 0},     {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                                           {0, 0, 128},   {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                                           {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                           {0, 0, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255}}};
    const std::size_t palette = at + 40;
    for (std::size_t i = 0; i < 16; ++i) {
        const Rgb c{d[palette + 4 * i + 2], d[palette + 4 * i + 1], d[palette + 4 * i]};
        EXPECT_EQ(c, standard[i]) << "palette entry " << i;
    }

    // The cook's head in black and white, on a transparent ground.
    const std::size_t colour = palette + kPalette, mask = colour + kColour;
    int transparent = 0;
    std::map<int, int> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool clear = d[mask + y * 4 + x / 8] & (0x80 >> (x % 8));
            const int index = x % 2 ? d[colour + y * 16 + x / 2] & 0x0f : d[colour + y * 16 + x / 2] >> 4;
            if (clear) ++transparent;
            else ++used[index];
        }
    EXPECT_GT(transparent, 32 * 32 / 8);
    EXPECT_LT(transparent, 32 * 32 * 7 / 8);
    EXPECT_GT(used[0], 32) << "black";
    EXPECT_GT(used[15], 32) << "white";
}

}  // namespace
