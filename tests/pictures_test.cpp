// Checks the committed pictures and icons against the window description: at
// 1:1 and in each set drawn at N = 2, 3, 4 times, every picture is there, of N
// times its component's size, in the one form the window loads (BMP at 1:1,
// 24-bit RGB PNG in the sets, but for their case, an 8-bit RGBA PNG without
// its grain, which the window speckles, as here);
// keyed pictures key out only their background;
// pressed looks fit the case around their buttons; each set's pictures have
// the shapes of the 1:1 ones; the window's icon is a 16-colour ICO with a
// mask; the desktop icon has each size of the icon theme.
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

#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/png_image.h"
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

// What the start of a PNG file says: the letters of its signature, the type
// of its first chunk (IHDR, the header) and the header's size, bit depth and
// colour type. `whole` is false when the file is too short to hold them.
struct PngHeader {
    bool whole = false;
    std::string signature, first_chunk;
    int width = 0, height = 0, depth = 0, colour = 0;
};

PngHeader png_header(const std::vector<std::uint8_t>& d) {
    PngHeader h;
    if (d.size() < 33) return h;
    const auto be32 = [&](std::size_t at) {
        return int(std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 |
                   d[at + 3]);
    };
    h.whole = true;
    h.signature.assign(d.begin() + 1, d.begin() + 4);
    h.first_chunk.assign(d.begin() + 12, d.begin() + 16);
    h.width = be32(16);
    h.height = be32(20);
    h.depth = d[24];
    h.colour = d[25];
    return h;
}

// A picture of a larger set: a PNG of 8-bit RGB, no alpha, no palette.
Bitmap load_png(const fs::path& path) {
    Bitmap png;
    const auto d = read_file(path);
    const PngHeader header = png_header(d);
    if (!header.whole || header.signature != "PNG") {
        png.error = "not a PNG file";
        return png;
    }
    if (header.depth != 8 || header.colour != 2) {
        png.error = "not 8-bit RGB";
        return png;
    }
    std::vector<std::uint8_t> rgb;
    if (!kelda::decode_png(d.data(), d.size(), png.width, png.height, rgb)) {
        png.error = "does not decode";
        return png;
    }
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) png.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    return png;
}

// A larger set's case or pressed look, from its file without the grain, an
// 8-bit RGBA PNG, finished as the window finishes it (a look with the grain
// at its first place, `first`).
Bitmap load_ungrained(const fs::path& path, const kelda::WindowDescription& window, const kelda::ComponentSpec& first,
                      int factor) {
    Bitmap out;
    const auto d = read_file(path);
    const PngHeader header = png_header(d);
    if (!header.whole || header.signature != "PNG" || header.depth != 8 || header.colour != 6) {
        out.error = "not an 8-bit RGBA PNG";
        return out;
    }
    const kelda::ComponentSpec* c = kelda::case_picture(window);
    kelda::Pixels pixels;
    if (!kelda::load_ungrained({reinterpret_cast<const char*>(d.data()), d.size()}, kelda::CaseGrain(window), factor,
                               {first.left, first.top, first.width, first.height}, c->width, c->height, pixels,
                               out.error))
        return out;
    out.width = pixels.width;
    out.height = pixels.height;
    for (const std::uint32_t p : pixels.data) out.pixels.push_back({int(p >> 16), int(p >> 8 & 255), int(p & 255)});
    return out;
}

// The first component that shows a picture file.
const kelda::ComponentSpec& first_showing(const kelda::WindowDescription& window, const std::string& file) {
    for (const auto& c : window.components)
        if (c.kind == kelda::ComponentKind::Picture && c.file == file) return c;
    throw std::runtime_error("no component shows " + file);
}

// The 1:1 pictures and the sets drawn larger.
constexpr int kFactors[] = {1, 2, 3, 4};

fs::path set_dir(int factor) {
    return kAssets / (factor == 1 ? std::string("pictures") : "pictures@" + std::to_string(factor) + "x");
}
std::string set_file(int factor, const std::string& file) {
    return factor == 1 ? file : fs::path(file).stem().string() + ".png";
}
// The file of a set under set_dir(factor) that holds `file`: for the pressed
// looks of a larger set, and its case at 3x and 4x, the file without the
// grain.
bool ungrained(int factor, const std::string& file, const kelda::WindowDescription& window) {
    const bool finished_case = factor == 2 && file == kelda::case_picture(window)->file;  // for start-up at 2x
    return factor > 1 && !first_showing(window, file).keyed && !finished_case;
}
std::string set_file(int factor, const std::string& file, const kelda::WindowDescription& window) {
    if (!ungrained(factor, file, window)) return set_file(factor, file);
    return fs::path(kelda::ungrained_picture_asset(file, factor)).filename().string();
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(kAssets / "window.txt");
        std::ostringstream text;
        text << in.rdbuf();
        window_ = new kelda::WindowDescription(kelda::parse_window_description(text.str()));
        for (const int n : kFactors)
            for (const auto& file : window_->picture_files()) {
                const fs::path path = set_dir(n) / set_file(n, file, *window_);
                (*sets_)[n][file] = ungrained(n, file, *window_) ? load_ungrained(path, *window_, first_showing(*window_, file), n)
                                    : n == 1                     ? load_bmp(path)
                                                                 : load_png(path);
            }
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
    static const Bitmap& bitmap(const kelda::ComponentSpec& c, int factor = 1) { return sets_->at(factor).at(c.file); }
    static const kelda::ComponentSpec& backdrop() { return *pictures().front(); }

    static inline kelda::WindowDescription* window_ = nullptr;
    static inline std::map<int, std::map<std::string, Bitmap>>* sets_ = new std::map<int, std::map<std::string, Bitmap>>;
};

TEST_F(Pictures, EveryPictureIsAFileOfItsComponentsSize) {
    ASSERT_EQ(window_->picture_files().size(), 30u);
    EXPECT_EQ(backdrop().width, window_->width);
    EXPECT_EQ(backdrop().height, window_->height);
    for (const int n : kFactors) {
        SCOPED_TRACE(set_dir(n).filename().string());
        for (const auto* c : pictures()) {
            SCOPED_TRACE(c->name + " " + c->file);
            const Bitmap& b = bitmap(*c, n);
            ASSERT_EQ(b.error, "");
            EXPECT_EQ(b.width, c->width * n);
            EXPECT_EQ(b.height, c->height * n);
        }

        // No stray files beside them, and no two files alike.
        std::set<std::string> files;
        for (const auto& file : window_->picture_files()) files.insert(set_file(n, file, *window_));
        // Beside the 1:1 bitmaps, the case's light form for the web edition.
        if (n == 1)
            files.insert(fs::path(kelda::ungrained_picture_asset(kelda::case_picture(*window_)->file, 1)).filename().string());
        for (const auto& entry : fs::directory_iterator(set_dir(n)))
            EXPECT_EQ(files.count(entry.path().filename().string()), 1u)
                << entry.path().filename() << " is not a picture of the window";
        std::set<std::vector<std::uint8_t>> contents;
        for (const auto& file : files) EXPECT_TRUE(contents.insert(read_file(set_dir(n) / file)).second) << file;
    }
}

TEST_F(Pictures, KeyedPicturesLeaveOutOnlyTheirMagentaBackground) {
    for (const int n : kFactors)
        for (const auto* c : pictures()) {
            if (!c->keyed) continue;
            SCOPED_TRACE(c->name + " " + c->file + " at " + std::to_string(n) + "x");
            const Bitmap& b = bitmap(*c, n);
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
    for (const int n : kFactors)
        for (const auto* c : pictures()) {
            if (c->keyed) continue;
            SCOPED_TRACE(c->name + " " + c->file + " at " + std::to_string(n) + "x");
            const Bitmap& b = bitmap(*c, n);
            ASSERT_EQ(b.error, "");
            for (const Rgb& p : b.pixels) ASSERT_GT(distance_squared(p, kMagenta), 60 * 60);
        }
}

// A pressed look covers its painted button: along its border it must be the
// case picture beneath it, and inside it the button must look different; in
// every set, against that set's case at N times the look's place.
TEST_F(Pictures, PressedLooksFitTheCaseAroundTheirButtons) {
    for (const int n : kFactors) {
        const Bitmap& face = bitmap(backdrop(), n);
        ASSERT_EQ(face.error, "");
        int looks = 0;
        for (const auto* c : pictures()) {
            if (c->keyed || c == &backdrop()) continue;
            SCOPED_TRACE(c->name + " at " + std::to_string(c->left) + "," + std::to_string(c->top) + ", " +
                         std::to_string(n) + "x");
            ++looks;
            const Bitmap& look = bitmap(*c, n);
            ASSERT_EQ(look.error, "");
            const int left = c->left * n, top = c->top * n;
            ASSERT_LE(left + look.width, face.width);
            ASSERT_LE(top + look.height, face.height);
            int worst = 0, changed = 0;
            for (int y = 0; y < look.height; ++y)
                for (int x = 0; x < look.width; ++x) {
                    const int d = distance_squared(look.at(x, y), face.at(left + x, top + y));
                    const bool border = x == 0 || y == 0 || x == look.width - 1 || y == look.height - 1;
                    if (border) worst = std::max(worst, d);
                    else if (d > 24 * 24) ++changed;
                }
            EXPECT_LE(worst, 6 * 6) << "the border differs from the case beneath";
            EXPECT_GT(changed, look.width * look.height / 10) << "the button does not look pushed in";
        }
        EXPECT_EQ(looks, 6);
    }
}

// Nothing is moved, cut or misdrawn in one set only. A keyed picture's figure,
// taken down to 1:1 (a 1:1 pixel is figure when any pixel of its N x N block
// is), covers the pixels that the 1:1 figure covers but for a few faint edge
// pixels: at most 2 pixels and 3 % of the figure. An opaque picture, each
// N x N block averaged, differs from the 1:1 picture by at most 3 levels on
// average and by more than 64 in at most 0.1 % of its pixels: the grain and
// the sharper edges differ, the drawing does not.
TEST_F(Pictures, EachSetHasTheShapesOfTheOneToOnePictures) {
    constexpr double kKeyedShare = 0.03, kMeanLevels = 3, kFarShare = 0.001;
    constexpr int kKeyedPixels = 2, kFar = 64;
    for (const int n : kFactors)
        for (const auto& file : window_->picture_files()) {
            if (n == 1) continue;  // the set that the others are held to
            const kelda::ComponentSpec* c = nullptr;
            for (const auto* p : pictures())
                if (p->file == file) c = p;
            SCOPED_TRACE(file + " at " + std::to_string(n) + "x");
            const Bitmap &one = bitmap(*c, 1), &big = bitmap(*c, n);
            ASSERT_EQ(one.error, "");
            ASSERT_EQ(big.error, "");
            ASSERT_EQ(big.width, one.width * n);
            int figure = 0, mismatched = 0, far = 0;
            double levels = 0;
            for (int y = 0; y < one.height; ++y)
                for (int x = 0; x < one.width; ++x) {
                    bool covered = false;
                    Rgb sum{0, 0, 0};
                    for (int by = 0; by < n; ++by)
                        for (int bx = 0; bx < n; ++bx) {
                            const Rgb p = big.at(x * n + bx, y * n + by);
                            covered = covered || !(p == kMagenta);
                            sum.r += p.r;
                            sum.g += p.g;
                            sum.b += p.b;
                        }
                    const Rgb o = one.at(x, y);
                    if (c->keyed) {
                        figure += !(o == kMagenta);
                        mismatched += covered != !(o == kMagenta);
                        continue;
                    }
                    const int nn = n * n;
                    const int d = std::max({std::abs(sum.r / nn - o.r), std::abs(sum.g / nn - o.g),
                                            std::abs(sum.b / nn - o.b)});
                    levels += std::abs(sum.r / nn - o.r) + std::abs(sum.g / nn - o.g) + std::abs(sum.b / nn - o.b);
                    far += d > kFar;
                }
            const int area = one.width * one.height;
            if (c->keyed) {
                EXPECT_LE(mismatched, kKeyedPixels + figure * kKeyedShare) << "of " << figure << " figure pixels";
            } else {
                EXPECT_LE(levels / (3.0 * area), kMeanLevels);
                EXPECT_LE(far, area * kFarShare);
            }
        }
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

// The desktop icon: one PNG of 8-bit RGBA for each size of the icon theme,
// S x S pixels, and nothing else beside them.
TEST(DesktopIcon, HasEachSizeOfTheIconThemeAsAnRgbaPng) {
    const std::set<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    std::set<std::string> expected;
    for (const int size : sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        expected.insert(name);
        SCOPED_TRACE(name);
        const PngHeader h = png_header(read_file(kAssets / "hicolor" / name));
        ASSERT_TRUE(h.whole) << "shorter than a PNG header";
        EXPECT_EQ(h.signature, "PNG");
        EXPECT_EQ(h.first_chunk, "IHDR");
        EXPECT_EQ(h.width, size);
        EXPECT_EQ(h.height, size);
        EXPECT_EQ(h.depth, 8) << "bits a channel";
        EXPECT_EQ(h.colour, 6) << "RGBA";
    }
    for (const auto& entry : fs::directory_iterator(kAssets / "hicolor"))
        EXPECT_EQ(expected.count(entry.path().filename().string()), 1u) << entry.path().filename() << " is no icon size";
}

}  // namespace
