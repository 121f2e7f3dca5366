// kelda-bmp-to-png IN.bmp OUT.png: a 24-bit bitmap (as kelda-replay writes
// the window) as an RGB PNG of the same pixels. The web page's start-up
// picture, shown while its module loads, is the composer's first frame made
// so (assets/start-up.png).
#include "png_writer.h"
#include "toolkit/picture_file.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kelda-bmp-to-png IN.bmp OUT.png\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string bmp = bytes.str();
    kelda::Pixels pixels;
    std::string error;
    if (!in || !kelda::decode_bmp(bmp.data(), bmp.size(), pixels, error)) {
        std::cerr << "kelda-bmp-to-png: " << argv[1] << ": " << (error.empty() ? "cannot be read" : error) << "\n";
        return 1;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.data.size() * 3);
    for (const std::uint32_t p : pixels.data)
        rgb.insert(rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    const auto png = kelda::png::encode(pixels.width, pixels.height, kelda::png::Channels::Rgb, rgb);
    std::ofstream out(argv[2], std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())) || !out.flush()) {
        std::cerr << "kelda-bmp-to-png: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
