#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace kelda::png {

namespace {

struct Sink {
    std::vector<std::uint8_t> bytes;
};

void write_to_sink(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + size);
}

void flush_sink(png_structp) {}

// libpng reports its errors by a long jump back into encode_with; the message
// waits in the error pointer's string.
[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

int colour_type(Channels c) {
    switch (c) {
        case Channels::Grey: return PNG_COLOR_TYPE_GRAY;
        case Channels::Rgb: return PNG_COLOR_TYPE_RGB;
        case Channels::Rgba: return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return PNG_COLOR_TYPE_RGB;
}

std::vector<std::uint8_t> encode_with(int width, int height, Channels channels, const std::vector<std::uint8_t>& pixels,
                                      int filters, int strategy) {
    std::string error = "out of memory";
    Sink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: " + error);
    }
    png_set_write_fn(png, &sink, write_to_sink, flush_sink);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colour_type(channels), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    const std::size_t row = std::size_t(width) * std::size_t(channels);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + row * std::size_t(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(sink.bytes);
}

}  // namespace

std::vector<std::uint8_t> encode(int width, int height, Channels channels, const std::vector<std::uint8_t>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != std::size_t(width) * std::size_t(height) * std::size_t(channels))
        throw std::runtime_error("PNG: the pixels do not fill a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " picture");
    // libpng's own choice of filter row by row, or no filter at all, which
    // packs the case's fine speckle far better; each with the deflate
    // strategy that suits it. The smallest wins (the first of equals, so the
    // choice is the same on every run).
    struct Try {
        int filters, strategy;
    };
    static const Try kTries[] = {
        {PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY}, {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY}, {PNG_FILTER_NONE, Z_FILTERED}};
    std::vector<std::uint8_t> best;
    for (const Try& t : kTries) {
        auto bytes = encode_with(width, height, channels, pixels, t.filters, t.strategy);
        if (best.empty() || bytes.size() < best.size()) best = std::move(bytes);
    }
    return best;
}

}  // namespace kelda::png
