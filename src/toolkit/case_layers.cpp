#include "toolkit/case_layers.h"

#include "toolkit/png_image.h"

namespace kelda {

RgbaPixels make_ungrained_case(const Pixels& plastic, const RgbaPixels& print) {
    Pixels laid = plastic;
    lay_over(laid, print);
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
    if (picture.width != w || picture.height != h) {
        error = std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels, not " +
                std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    grain.speckle(picture, scale, place, case_width, case_height, out);
    return true;
}

bool load_case(std::string_view ungrained, const CaseGrain& grain, int scale, int width, int height, Pixels& out,
               std::string& error) {
    return load_ungrained(ungrained, grain, scale, {0, 0, width, height}, width, height, out, error);
}

}  // namespace kelda
