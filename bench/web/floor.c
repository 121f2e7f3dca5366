/* The web floor's module: fills a 373 x 229 picture of 32-bit RGBA words,
   which the floor page puts on its canvas. Nothing else. */
#include <stdint.h>

#define W 373
#define H 229

static uint32_t pixels[W * H];

uint32_t* picture(void) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            pixels[y * W + x] = 0xFF000000u | (uint32_t)(x * 255 / W) << 16 | (uint32_t)(y * 255 / H) << 8 | 0x7Au;
    return pixels;
}
