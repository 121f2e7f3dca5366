// kelda-hicolor: the program's icon for the desktop's icon theme. Reads the
// 32 x 32 ICO that the window shows, enlarges it nearest-neighbour by whole
// factors, so that every icon pixel stays a sharp square, and writes one PNG
// per size.
//
//   kelda-hicolor ICON.ico OUTDIR SIZE...   writes OUTDIR/SIZE.png for each SIZE
#include "toolkit/icon.h"

#include <SDL.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

void chunk(std::string& png, const char type[4], const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An 8-bit RGBA PNG of `icon` with each pixel repeated `factor` times each way.
std::string png_of(const SDL_Surface* icon, int factor) {
    const int size = icon->w * factor;
    std::string rows;
    for (int y = 0; y < size; ++y) {
        rows += '\0';  // no filter
        const uint32_t* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(icon->pixels) +
                                                                 (y / factor) * icon->pitch);
        for (int x = 0; x < size; ++x) {
            const uint32_t argb = line[x / factor];
            const bool clear = (argb >> 24) == 0;
            for (int shift : {16, 8, 0, 24}) rows += clear ? '\0' : static_cast<char>(argb >> shift);
        }
    }
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packed_size = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    std::string header;
    put32(header, static_cast<uint32_t>(size));
    put32(header, static_cast<uint32_t>(size));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packed_size));
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.ico OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_Surface* icon = kelda::decode_icon(ico.data(), ico.size());
    if (!icon || icon->w != icon->h) {
        std::fprintf(stderr, "%s: not a square 4-bit icon with a mask\n", argv[1]);
        if (icon) SDL_FreeSurface(icon);
        return 1;
    }
    int status = 0;
    for (int i = 3; i < argc && status == 0; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < icon->w || size % icon->w != 0) {
            std::fprintf(stderr, "%s: not a whole multiple of the icon's %d pixels\n", argv[i], icon->w);
            status = 1;
            break;
        }
        const std::string png = png_of(icon, size / icon->w);
        const std::string path = std::string(argv[2]) + "/" + argv[i] + ".png";
        std::ofstream out(path, std::ios::binary);
        out << png;
        if (png.empty() || !out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            status = 1;
        }
    }
    SDL_FreeSurface(icon);
    return status;
}
