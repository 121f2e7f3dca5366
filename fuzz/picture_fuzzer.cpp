// Picture fuzz target: any bytes handed to the decoder that reads the
// window's bitmaps and the larger sets' PNG files (told apart by their first
// bytes). It must either give pixels that fill their buffer or refuse saying
// why; a read past the bytes, a crash, a hang or a runaway allocation (the
// campaign runs with a small -malloc_limit_mb) is a fault. Seeds: the
// committed pictures.
#include "toolkit/picture_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelda::Pixels pixels;
    std::string error;
    const bool decoded = kelda::decode_picture(data, size, pixels, error);
    if (decoded && (pixels.width < 1 || pixels.height < 1 ||
                    pixels.data.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height))) {
        std::fprintf(stderr, "decode_picture gave %d x %d pixels in %zu\n", pixels.width, pixels.height,
                     pixels.data.size());
        std::abort();
    }
    if (!decoded && error.empty()) {
        std::fprintf(stderr, "decode_picture refused without saying why\n");
        std::abort();
    }
    return 0;
}
