// The names of a game's asset files under assets/: the window description,
// its pictures, the glyph sheet and the icon, and the picture sets and glyph
// sheets drawn at 2, 3 and 4 times, kept as PNG files until a factor needs
// them (decode_png, png_image.h). The toolkit reads them by these names; the
// game's own are built into the program (assets/embedded.h).
#pragma once

#include <string>
#include <string_view>

namespace kelda {

// The names: "window.txt", "pictures/case.bmp", "glyphs.txt", "glyphs.bmp",
// "icon.ico"; for N = 2, 3, 4 "pictures@Nx/mouse.png", with the stem of the
// 1:1 file, the case's and the pressed looks' "pictures@Nx/case-ungrained.png",
// "glyphs@Nx.txt" and "glyphs@Nx.png".
// Where each asset lies under assets/. A picture set drawn for a scale N > 1
// lies in pictures@Nx/ as PNG files of the same stems (but for the case and
// its pressed looks, which come without their grain, ungrained_picture_asset), its glyphs in
// glyphs@Nx.txt and glyphs@Nx.png; the 1:1 set is the bitmaps of pictures/
// and glyphs.txt with glyphs.bmp.
constexpr const char* kDescriptionAsset = "window.txt";

// The scales of the picture sets drawn larger than 1:1, smallest first: the
// one list that the screen, the embedder, the picture and glyph makers and
// the build (CMakeLists.txt reads this line) all take.
constexpr int kPictureScales[] = {2, 3, 4};
constexpr int kLargestPictureScale = kPictureScales[sizeof kPictureScales / sizeof kPictureScales[0] - 1];

inline std::string picture_asset(const std::string& file, int scale) {
    if (scale == 1) return "pictures/" + file;
    const size_t dot = file.rfind('.');
    return "pictures@" + std::to_string(scale) + "x/" + file.substr(0, dot) + ".png";
}
// A larger set's case and its pressed looks come without their grain, which
// the screen adds (case_layers.h): pictures@Nx/<stem>-ungrained.png.
inline std::string ungrained_picture_asset(const std::string& file, int scale) {
    const std::string picture = picture_asset(file, scale);
    return picture.substr(0, picture.rfind('.')) + "-ungrained.png";
}
inline std::string glyph_metrics_asset(int scale) {
    return scale == 1 ? "glyphs.txt" : "glyphs@" + std::to_string(scale) + "x.txt";
}
inline std::string glyph_sheet_asset(int scale) {
    return scale == 1 ? "glyphs.bmp" : "glyphs@" + std::to_string(scale) + "x.png";
}

}  // namespace kelda
