/*
 * Makes case pictures without their speckle and puts the speckle back. Loading decodes the file,
 * checks its size against the area, then splits on scale: `speckle_one_to_one` at 1,
 * `CaseGrain::speckle` above it. The two forms are not interchangeable, because alpha is a share
 * of print in the larger form but a plain switch in the 1:1 form.
 */
#include "toolkit/case_layers.h"

#include "toolkit/png_image.h"

namespace kelda {

RgbaPixels make_ungrained_case(const Pixels& plastic, const RgbaPixels& print) {
    Pixels laid = plastic;
    lay_over(laid, print);
    // Starting from the print's bytes keeps its alpha; the loop replaces only the colours. Both
    // layers must be the same size, since one index walks both.
    RgbaPixels out{laid.width, laid.height, print.rgba};
    for (size_t i = 0; i < laid.data.size(); ++i) {
        const uint32_t p = laid.data[i];
        out.rgba[4 * i] = uint8_t(p >> 16);
        out.rgba[4 * i + 1] = uint8_t(p >> 8);
        out.rgba[4 * i + 2] = uint8_t(p);
    }
    return out;
}

bool load_ungrained(std::string_view ungrained, const CaseGrain& grain, int scale, Area place, int case_width,
                    int case_height, Pixels& out, std::string& error) {
    const int w = place.w * scale, h = place.h * scale;
    RgbaPixels picture;
    if (!decode_png_with_alpha(ungrained.data(), ungrained.size(), picture.width, picture.height, picture.rgba)) {
        error = "not a PNG with an alpha channel";
        return false;
    }
    // Checked before any speckling, which takes the picture's layout from `place` and `scale`: an
    // area of 20 x 10 at scale 3 needs 60 x 30 pixels.
    if (picture.width != w || picture.height != h) {
        error = std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels, not " +
                std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    // `CaseGrain::speckle` needs a factor above 1, so 1:1 takes its own route.
    if (scale == 1) {
        // The 1:1 light form holds the whole case.
        if (place.x != 0 || place.y != 0 || place.w != case_width || place.h != case_height) {
            error = "a 1:1 picture without its grain, which only the whole case can be";
            return false;
        }
        speckle_one_to_one(picture, grain, out);
        return true;
    }
    grain.speckle(picture, scale, place, case_width, case_height, out);
    return true;
}

bool load_case(std::string_view ungrained, const CaseGrain& grain, int scale, int width, int height, Pixels& out,
               std::string& error) {
    return load_ungrained(ungrained, grain, scale, {0, 0, width, height}, width, height, out, error);
}

void speckle_one_to_one(const RgbaPixels& light, const CaseGrain& grain, Pixels& out) {
    out = Pixels(light.width, light.height);
    const uint8_t* in = light.rgba.data();
    for (uint32_t& p : out.data) {
        p = rgb_pixel(in[0], in[1], in[2]);
        in += 4;
    }
    // The 1:1 grain shifts each pixel by its own place alone, so the whole
    // picture is speckled and the print's pixels are put back after.
    grain.apply(out);
    in = light.rgba.data();
    for (uint32_t& p : out.data) {
        if (in[3]) p = rgb_pixel(in[0], in[1], in[2]);
        in += 4;
    }
}

RgbaPixels make_light_case(const Pixels& plastic, const Pixels& finished, const CaseGrain& grain) {
    Pixels speckled = plastic;
    grain.apply(speckled);
    RgbaPixels out{plastic.width, plastic.height, std::vector<uint8_t>(plastic.data.size() * 4)};
    for (size_t i = 0; i < plastic.data.size(); ++i) {
        // A printed pixel that happens to equal the speckled plastic also counts as bare. That
        // loses nothing, since the same grain turns its plastic colour back into the finished one.
        const bool bare = speckled.data[i] == finished.data[i];
        const uint32_t p = bare ? plastic.data[i] : finished.data[i];
        out.rgba[4 * i] = uint8_t(p >> 16);
        out.rgba[4 * i + 1] = uint8_t(p >> 8);
        out.rgba[4 * i + 2] = uint8_t(p);
        out.rgba[4 * i + 3] = bare ? 0 : 255;
    }
    return out;
}

}  // namespace kelda
