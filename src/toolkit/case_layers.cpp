#include "toolkit/case_layers.h"

#include "toolkit/picture_file.h"
#include "toolkit/png_image.h"

namespace kelda {

namespace {

std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

void finish_case(Pixels& plastic, const RgbaPixels& print, const CaseGrain& grain, int scale) {
    grain.apply(plastic, scale, &print);
    lay_over(plastic, print);
}

bool put_case_together(std::string_view plastic, std::string_view print, const CaseGrain& grain, int scale, int width,
                       int height, Pixels& out, std::string& error) {
    const int w = width * scale, h = height * scale;
    Pixels under;
    std::string why;
    if (plastic.empty()) {
        error = "the plastic layer is missing";
        return false;
    }
    if (!decode_picture(plastic.data(), plastic.size(), under, why)) {
        error = "the plastic layer: " + why;
        return false;
    }
    if (under.width != w || under.height != h) {
        error = "the plastic layer is " + size_text(under.width, under.height) + ", not " + size_text(w, h);
        return false;
    }
    RgbaPixels over;
    if (print.empty()) {
        error = "the print layer is missing";
        return false;
    }
    if (!decode_png_with_alpha(print.data(), print.size(), over.width, over.height, over.rgba)) {
        error = "the print layer is not a PNG with an alpha channel";
        return false;
    }
    if (over.width != w || over.height != h) {
        error = "the print layer is " + size_text(over.width, over.height) + ", not " + size_text(w, h);
        return false;
    }
    finish_case(under, over, grain, scale);
    out = std::move(under);
    return true;
}

}  // namespace kelda
