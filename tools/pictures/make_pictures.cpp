// kelda-make-pictures: renders the game's pictures and icons from their
// drawings in assets/art and checks them against the window description.
//
//   kelda-make-pictures --assets DIR [--out DIR]
//       writes, under OUT (which defaults to DIR):
//         pictures/*.bmp          the window's pictures at 1:1
//         pictures/case-ungrained.png  the 1:1 case in the light form that the
//                                 web edition's module carries (RGBA: alpha
//                                 0 where the pixel is the plastic's colour,
//                                 which its grain finishes; 255 where it is
//                                 finished; toolkit/case_layers.h)
//         pictures@Nx/<stem>.png  the same pictures drawn at N times their
//                                 size, for N = 2, 3, 4 (24-bit RGB, no alpha),
//                                 but for the case (at 3x and 4x) and its
//                                 pressed looks, which come as
//         pictures@Nx/<stem>-ungrained.png  without their grain (RGBA: the
//                                 print laid over the plastic, its alpha how
//                                 much of the plastic the print covers), which
//                                 the screen speckles as this tool does
//                                 (toolkit/case_layers.h); a look with the
//                                 case's grain at its first place
//         icon.ico                the window's 32 x 32, 16-colour icon
//         windows_icon.ico        the Windows program's icon: that one, and
//                                 the desktop icon in full colour at each
//                                 size that Windows shows
//         hicolor/SxS.png         the desktop icon at each size S of the icon
//                                 theme (RGBA), from art/desktop_icon.svg
//         web/icon-S.png          the same icon for the web page's manifest,
//                                 at 192 and 512 pixels (RGBA), and
//         web/icon-maskable-512.png
//                                 on a full square of the page's background,
//                                 the plate inside the circle that every
//                                 launcher's mask keeps (opaque RGB)
//   kelda-make-pictures --assets DIR --sheet FILE.png [--factor N] [--scale Z] [--show NAMES]
//       writes a contact sheet instead: the case of the N-times set with the
//       named components (comma-separated; "all" for every sprite) laid over it
//       at their places, the whole enlarged Z times, nearest-neighbour
//
// Every picture of the window description has a drawing art/<file stem>.svg
// of the picture's own size, except the case's pressed looks, which are cut
// from a second rendering of the case with every button pushed in: so a
// pressed look matches the case around its button exactly. A set at N times
// renders the same drawings into pictures N times as wide and high, with the
// same key rule: only the fineness of the edges and of the case's grain
// differs, and the buttons' captions, drawn in smooth strokes there instead of
// on the 1:1 pixel grid.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing.h"
#include "image_files.h"
#include "png_writer.h"
#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/window_description.h"

namespace fs = std::filesystem;
using kelda::pictures::Canvas;
using kelda::pictures::Drawing;
using kelda::pictures::Failure;
using kelda::pictures::Icon32;
using kelda::pictures::Image;
using kelda::pictures::Rgb;

namespace {

// The sets that ship their case finished, grain and all: speckling the 2x case
// at load would take the game's start-up at twice the size past its budget
// (docs/performance.md); the larger sets ship it without its grain.
constexpr int kFinishedCaseFactors[] = {2};
// The icon theme's sizes of the desktop icon.
constexpr int kDesktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// The sizes of the Windows program's icon that Explorer, the taskbar and
// the title bars show, at every scale up to Explorer's largest view.
constexpr int kWindowsIconSizes[] = {16, 24, 32, 48, 64, 256};
// The web page's manifest icons, and the page's background under the
// maskable one (src/web/index.html's own colour).
constexpr int kWebIconSizes[] = {192, 512};
constexpr int kMaskableIconSize = 512;
constexpr Rgb kPageBackground{0x1c, 0x1d, 0x1f};

// The screen's grey: the soft edges of every figure are blended into it.
constexpr Rgb kScreenGrey{156, 148, 135};
constexpr Rgb kKey{255, 0, 255};
// No figure pixel may come this close to the key colour.
constexpr int kMinKeyDistance = 60;

// Lets a figure's drawing spill past its picture, to find figures cut off.
constexpr const char* kOverflowStyle = "svg { overflow: visible !important; }";

// Shows the buttons' pushed-in drawings in place of the raised ones.
constexpr const char* kPressedStyle =
    ".raised { display: none !important; } .pressed { display: inline !important; }";
// Drawn larger than 1:1, the case shows its smooth lettering in place of the
// lettering on the pixel grid.
constexpr const char* kFineStyle = ".coarse { display: none !important; } .fine { display: inline !important; }";

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();  // what is still buffered fails here, on a full disk
    if (!out) throw Failure("cannot write " + path.string());
}

int distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    int d2 = dr * dr + dg * dg + db * db, d = 0;
    while ((d + 1) * (d + 1) <= d2) ++d;
    return d;
}

// A figure drawn at `factor` times its size over the screen's grey, with every
// pixel that the figure does not touch at all set to the key colour.
Image render_keyed(const fs::path& svg, int w, int h, int factor) {
    Drawing drawing(svg);
    drawing.check_size(w, h);
    const int fw = w * factor, fh = h * factor;
    Canvas canvas(fw, fh);
    drawing.render(canvas);

    // The figure must lie wholly inside its picture: nothing of it may show
    // beyond the edges when the drawing is let spill over them.
    constexpr int kMargin = 8, kFaint = 24;
    const int margin = kMargin * factor;
    Drawing spilling(svg, kOverflowStyle);
    Canvas around(fw, fh, margin);
    spilling.render(around);
    for (int y = 0; y < around.height(); ++y)
        for (int x = 0; x < around.width(); ++x) {
            const bool inside = x >= margin && y >= margin && x < margin + fw && y < margin + fh;
            if (!inside && around.at(x, y).a > kFaint)
                throw Failure(svg.string() + ": the figure is cut off at the picture's edge near " +
                              std::to_string((x - margin) / factor) + "," + std::to_string((y - margin) / factor));
        }

    Image out(fw, fh);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) {
            const auto p = canvas.at(x, y);
            if (p.a == 0) {
                out.at(x, y) = kKey;
                continue;
            }
            auto over = [&](int premultiplied, int grey) {
                return std::uint8_t(premultiplied + (grey * (255 - p.a) + 127) / 255);
            };
            const Rgb c{over(p.r, kScreenGrey.r), over(p.g, kScreenGrey.g), over(p.b, kScreenGrey.b)};
            if (distance(c, kKey) <= kMinKeyDistance)
                throw Failure(svg.string() + ": a figure pixel at " + std::to_string(x) + "," + std::to_string(y) +
                              " is too close to the key colour");
            out.at(x, y) = c;
        }
    if (out.at(0, fh - 1) != kKey) throw Failure(svg.string() + ": the bottom-left pixel must stay background");
    return out;
}

// Between the maker's pictures and the toolkit's pixels.
Image to_image(const kelda::Pixels& pixels) {
    Image out(pixels.width, pixels.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint32_t p = pixels.data[i];
        out.pixels[i] = {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
    }
    return out;
}

// The case plastic (element "plastic") as drawn: it must cover the whole
// picture.
kelda::Pixels opaque_plastic(Canvas& canvas) {
    kelda::Pixels out(canvas.width(), canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const auto p = canvas.at(x, y);
            if (p.a != 255) throw Failure("the case plastic must cover the whole picture");
            out.row(y)[x] = kelda::rgb_pixel(std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b));
        }
    return out;
}

// The case drawn at `factor` as two layers: the plastic (element "plastic")
// without its grain, and the print and parts laid on it (element "print")
// over transparency, in straight alpha.
struct CaseLayers {
    kelda::Pixels plastic;
    kelda::RgbaPixels print;
};

// The case's drawing styled for its look (raised or pushed-in buttons) and
// its factor (the lettering on the pixel grid at 1:1, smooth larger).
std::string case_style(bool pressed, int factor) {
    return std::string(pressed ? kPressedStyle : "") + (factor > 1 ? kFineStyle : "");
}

CaseLayers render_case_layers(const fs::path& svg, int w, int h, bool pressed, int factor) {
    const std::string style = case_style(pressed, factor);
    const Drawing drawing(svg, style.empty() ? nullptr : style.c_str());
    drawing.check_size(w, h);
    CaseLayers out;
    Canvas plastic(w * factor, h * factor);
    drawing.render(plastic, "#plastic");
    out.plastic = opaque_plastic(plastic);
    Canvas print(w * factor, h * factor);
    drawing.render(print, "#print");
    out.print.width = print.width();
    out.print.height = print.height();
    out.print.rgba.reserve(std::size_t(print.width()) * print.height() * 4);
    for (int y = 0; y < print.height(); ++y)
        for (int x = 0; x < print.width(); ++x) {
            const auto p = print.at(x, y);
            auto straight = [&](int v) { return std::uint8_t(p.a ? (v * 255 + p.a / 2) / p.a : 0); };
            out.print.rgba.insert(out.print.rgba.end(), {straight(p.r), straight(p.g), straight(p.b), std::uint8_t(p.a)});
        }
    return out;
}

// The finished case picture at `factor`. At 1:1 the plastic is speckled and
// the print drawn onto it by cairo (the 1:1 set's own form, a bitmap); larger,
// the case without its grain, which a set ships (`ungrained`), speckled as the
// screen speckles it.
Image render_case(const fs::path& svg, int w, int h, const kelda::CaseGrain& grain, bool pressed, int factor,
                  kelda::RgbaPixels* ungrained = nullptr) {
    if (factor > 1) {
        const CaseLayers layers = render_case_layers(svg, w, h, pressed, factor);
        kelda::RgbaPixels made = kelda::make_ungrained_case(layers.plastic, layers.print);
        kelda::Pixels finished;
        grain.speckle(made, factor, finished);
        if (ungrained) *ungrained = std::move(made);
        return to_image(finished);
    }
    const std::string style = case_style(pressed, factor);
    const Drawing drawing(svg, style.empty() ? nullptr : style.c_str());
    drawing.check_size(w, h);
    Canvas canvas(w, h);
    drawing.render(canvas, "#plastic");
    kelda::Pixels plastic = opaque_plastic(canvas);
    grain.apply(plastic);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = plastic.row(y)[x];
            canvas.set(x, y, {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
        }
    drawing.render(canvas, "#print");
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = canvas.at(x, y);
            out.at(x, y) = {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b)};
        }
    return out;
}

// The window's icon: drawn in colour, each pixel taken to the nearest colour
// of the standard palette; pixels less than half covered are transparent.
Icon32 render_icon(const fs::path& svg) {
    Drawing drawing(svg);
    drawing.check_size(32, 32);
    Canvas canvas(32, 32);
    drawing.render(canvas);
    Icon32 icon;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const auto p = canvas.at(x, y);
            const std::size_t i = std::size_t(y) * 32 + x;
            icon.transparent[i] = p.a < 128;
            if (icon.transparent[i]) continue;
            const Rgb c{std::uint8_t(p.r * 255 / p.a), std::uint8_t(p.g * 255 / p.a), std::uint8_t(p.b * 255 / p.a)};
            int best = 0;
            for (int k = 1; k < 16; ++k)
                if (distance(c, kelda::pictures::kStandardPalette[k]) <
                    distance(c, kelda::pictures::kStandardPalette[best]))
                    best = k;
            icon.index[i] = std::uint8_t(best);
        }
    return icon;
}

// The desktop icon at one size of the icon theme, as straight (not
// premultiplied) RGBA. Below 48 pixels the fine drawing (class "large") gives
// way to the plainer one drawn for 24 and 32 pixels (class "small") or, below
// 24, to the one drawn pixel by pixel for 16 (class "tiny").
std::vector<std::uint8_t> render_desktop_icon(const fs::path& svg, int size) {
    const char* style = size >= 48 ? nullptr
                        : size >= 24 ? ".large { display: none !important; } .small { display: inline !important; }"
                                     : ".large { display: none !important; } .tiny { display: inline !important; }";
    Drawing drawing(svg, style);
    drawing.check_size(256, 256);
    Canvas canvas(size, size);
    drawing.render(canvas);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto p = canvas.at(x, y);
            auto straight = [&](int v) { return std::uint8_t(p.a ? (v * 255 + p.a / 2) / p.a : 0); };
            rgba.insert(rgba.end(), {straight(p.r), straight(p.g), straight(p.b), std::uint8_t(p.a)});
        }
    return rgba;
}

// The desktop icon at `size`, written as an RGBA PNG file: the icon theme's
// sizes and the web page's.
void write_icon_png(const fs::path& svg, int size, const fs::path& file) {
    write_bytes(file, kelda::png::encode(size, size, kelda::png::Channels::Rgba, render_desktop_icon(svg, size)));
}

// The desktop icon for a launcher that cuts icons to its own shape (a
// circle, a rounded square): the fine drawing at 76 % of the size on the
// page's background, so that all of it lies within the central circle of
// 80 % that every such mask keeps, and the rest is background, never a hole.
std::vector<std::uint8_t> render_maskable_icon(const fs::path& svg, int size, Rgb background) {
    Drawing drawing(svg);
    drawing.check_size(256, 256);
    const int margin = size * 3 / 25;
    Canvas canvas(size - 2 * margin, size - 2 * margin, margin);
    drawing.render(canvas);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto p = canvas.at(x, y);  // premultiplied
            auto over = [&](int v, int under) { return std::uint8_t(v + (under * (255 - p.a) + 127) / 255); };
            rgb.insert(rgb.end(), {over(p.r, background.r), over(p.g, background.g), over(p.b, background.b)});
        }
    return rgb;
}

// Whether the pushed-in case at a second place of a shared pressed look gives
// the look cut from its first place: the same plastic all along the border,
// where the look meets the case, and the same button inside but for the
// rounding of the gradients, which differs by a level or so from place to place
// once the case is drawn larger than 1:1.
bool same_look(const Image& first, const Image& here) {
    constexpr int kRounding = 2;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            const Rgb a = first.at(x, y), b = here.at(x, y);
            const bool border = x == 0 || y == 0 || x == first.width - 1 || y == first.height - 1;
            const int worst = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            if (worst > (border ? 0 : kRounding)) return false;
        }
    return true;
}

std::string stem(const std::string& file) { return fs::path(file).stem().string(); }

// One picture set: every picture file of the window description at one
// factor, finished, and for a factor above 1 the case and its pressed looks
// without their grain, which the set ships in place of them finished.
struct PictureSet {
    std::map<std::string, Image> pictures;
    std::map<std::string, kelda::RgbaPixels> ungrained;
};

kelda::RgbaPixels crop(const kelda::RgbaPixels& from, int x0, int y0, int w, int h) {
    kelda::RgbaPixels out{w, h, {}};
    out.rgba.reserve(std::size_t(w) * h * 4);
    for (int y = y0; y < y0 + h; ++y) {
        const auto row = from.rgba.begin() + (std::ptrdiff_t(y) * from.width + x0) * 4;
        out.rgba.insert(out.rgba.end(), row, row + std::ptrdiff_t(w) * 4);
    }
    return out;
}

PictureSet make_set(const fs::path& assets, const kelda::WindowDescription& window, int factor) {
    using kelda::ComponentKind;
    const fs::path art = assets / "art";
    const kelda::ComponentSpec* backdrop = kelda::case_picture(window);
    if (!backdrop) throw Failure("the window description has no case picture");
    std::vector<const kelda::ComponentSpec*> looks;
    for (const auto& c : window.components)
        if (c.kind == ComponentKind::Picture && !c.keyed && &c != backdrop) looks.push_back(&c);
    // Areas that show one shared pressed look get the same plastic grain.
    const kelda::CaseGrain grain(window);

    PictureSet set;
    auto& out = set.pictures;
    const fs::path case_svg = art / (stem(backdrop->file) + ".svg");
    const int w = backdrop->width, h = backdrop->height;
    kelda::RgbaPixels ungrained_case, ungrained_pushed;
    out[backdrop->file] = render_case(case_svg, w, h, grain, false, factor, &ungrained_case);
    const Image pushed = render_case(case_svg, w, h, grain, true, factor, &ungrained_pushed);
    if (factor > 1 && std::find(std::begin(kFinishedCaseFactors), std::end(kFinishedCaseFactors), factor) ==
                          std::end(kFinishedCaseFactors))
        set.ungrained[backdrop->file] = std::move(ungrained_case);
    for (const auto* c : looks) {
        const int x = c->left * factor, y = c->top * factor, cw = c->width * factor, ch = c->height * factor;
        Image look = pushed.crop(x, y, cw, ch);
        if (factor > 1) {
            // Larger than 1:1 a look ships without its grain and gets it as
            // the screen gives it: the case's grain at its first place.
            kelda::RgbaPixels part = crop(ungrained_pushed, x, y, cw, ch);
            kelda::Pixels finished;
            grain.speckle(part, factor, {c->left, c->top, c->width, c->height}, w, h, finished);
            look = to_image(finished);
            set.ungrained.emplace(c->file, std::move(part));
        }
        auto [it, fresh] = out.emplace(c->file, look);
        if (!fresh && !same_look(it->second, look))
            throw Failure(c->name + ": the case under " + c->file + " differs from its other places at " +
                          std::to_string(factor) + "x");
    }
    for (const auto& c : window.components)
        if (c.kind == ComponentKind::Picture && c.keyed) {
            auto it = out.find(c.file);
            if (it == out.end())
                out.emplace(c.file, render_keyed(art / (stem(c.file) + ".svg"), c.width, c.height, factor));
            else if (it->second.width != c.width * factor || it->second.height != c.height * factor)
                throw Failure(c.name + ": " + c.file + " is used at two sizes");
        }
    return set;
}

std::vector<std::uint8_t> encode_png(const Image& image) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const Rgb p : image.pixels) rgb.insert(rgb.end(), {p.r, p.g, p.b});
    return kelda::png::encode(image.width, image.height, kelda::png::Channels::Rgb, rgb);
}

// The 1:1 case in the light form that the web edition's module carries
// (toolkit/case_layers.h): the plastic drawn again without its grain, and
// every pixel that its grain alone does not give taken as finished.
kelda::RgbaPixels light_case(const fs::path& assets, const kelda::WindowDescription& window, const Image& finished) {
    const kelda::ComponentSpec* backdrop = kelda::case_picture(window);
    const Drawing drawing(assets / "art" / (stem(backdrop->file) + ".svg"));
    drawing.check_size(backdrop->width, backdrop->height);
    Canvas canvas(backdrop->width, backdrop->height);
    drawing.render(canvas, "#plastic");
    kelda::Pixels done(finished.width, finished.height);
    for (int y = 0; y < finished.height; ++y)
        for (int x = 0; x < finished.width; ++x) {
            const Rgb p = finished.at(x, y);
            done.row(y)[x] = kelda::rgb_pixel(p.r, p.g, p.b);
        }
    return kelda::make_light_case(opaque_plastic(canvas), done, kelda::CaseGrain(window));
}

// The contact sheet: the case with the chosen components over it, each drawn
// as the window draws it, leaving out its key colour; labels get a stand-in
// text so that the score and the miss marks can be judged against the scenery.
void write_sheet(const fs::path& file, const std::map<std::string, Image>& pics, int factor, const kelda::WindowDescription& window,
                 const std::set<std::string>& show, int scale) {
    using kelda::ComponentKind;
    const bool all = show.count("all") != 0;
    Image frame;
    bool first = true;
    for (const auto& c : window.components) {
        if (c.kind == ComponentKind::Picture && first) {
            frame = pics.at(c.file);
            first = false;
            continue;
        }
        if (c.kind != ComponentKind::Picture || !(show.count(c.name) || (all && c.keyed))) continue;
        const Image& p = pics.at(c.file);
        const Rgb key = p.at(0, p.height - 1);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (!c.keyed || p.at(x, y) != key) frame.at(c.left * factor + x, c.top * factor + y) = p.at(x, y);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width * scale, frame.height * scale);
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < frame.height * scale; ++y)
        for (int x = 0; x < frame.width * scale; ++x) {
            const Rgb p = frame.at(x / scale, y / scale);
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b;
        }
    cairo_surface_mark_dirty(surface);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale * factor, scale * factor);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const auto& c : window.components) {
        if (c.kind != ComponentKind::Label || !(all || show.count(c.name))) continue;
        cairo_set_font_size(cr, c.font_px);
        cairo_move_to(cr, c.left, c.top + c.font_px * 0.86);
        cairo_show_text(cr, c.text == "0" ? "128" : c.text.c_str());
    }
    cairo_destroy(cr);
    const auto status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw Failure("cannot write " + file.string());
}

int run(int argc, char** argv) {
    fs::path assets, out, sheet;
    std::set<std::string> show{"all"};
    int scale = 1, factor = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw Failure(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--assets") assets = value();
        else if (arg == "--out") out = value();
        else if (arg == "--sheet") sheet = value();
        else if (arg == "--scale") scale = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--factor") factor = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--show") {
            show.clear();
            std::istringstream names(value());
            for (std::string n; std::getline(names, n, ',');) show.insert(n);
        } else
            throw Failure("unknown argument " + arg +
                          "\nusage: kelda-make-pictures --assets DIR [--out DIR] "
                          "[--sheet FILE.png [--factor N] [--scale Z] [--show NAME,...]]");
    }
    if (assets.empty()) throw Failure("--assets DIR is needed");
    if (out.empty()) out = assets;

    const auto window = kelda::parse_window_description(read_text(assets / "window.txt"));
    if (!sheet.empty()) {
        write_sheet(sheet, make_set(assets, window, factor).pictures, factor, window, show, scale);
        return 0;
    }
    fs::create_directories(out / "pictures");
    const PictureSet one_to_one = make_set(assets, window, 1);
    for (const auto& [file, image] : one_to_one.pictures)
        write_bytes(out / "pictures" / file, kelda::pictures::encode_bmp(image));
    const std::string& case_file = kelda::case_picture(window)->file;
    const kelda::RgbaPixels light = light_case(assets, window, one_to_one.pictures.at(case_file));
    write_bytes(out / kelda::ungrained_picture_asset(case_file, 1),
                kelda::png::encode(light.width, light.height, kelda::png::Channels::Rgba, light.rgba));
    const kelda::pictures::Icon32 window_icon = render_icon(assets / "art" / "icon.svg");
    write_bytes(out / "icon.ico", kelda::pictures::encode_ico(window_icon));
    for (const int f : kelda::kPictureScales) {
        const fs::path dir = out / ("pictures@" + std::to_string(f) + "x");
        fs::create_directories(dir);
        const PictureSet set = make_set(assets, window, f);
        for (const auto& [file, image] : set.pictures)
            if (!set.ungrained.count(file)) write_bytes(dir / (stem(file) + ".png"), encode_png(image));
        for (const auto& [file, ungrained] : set.ungrained)
            write_bytes(out / kelda::ungrained_picture_asset(file, f),
                        kelda::png::encode(ungrained.width, ungrained.height, kelda::png::Channels::Rgba,
                                           ungrained.rgba));
    }
    const fs::path desktop_icon = assets / "art" / "desktop_icon.svg";
    fs::create_directories(out / "hicolor");
    for (const int size : kDesktopIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
        write_icon_png(desktop_icon, size, out / "hicolor" / name);
    }
    std::vector<kelda::pictures::IconPicture> windows_pictures;
    for (const int size : kWindowsIconSizes) {
        kelda::pictures::IconPicture picture{size, render_desktop_icon(desktop_icon, size), {}};
        if (size >= 256) picture.png = kelda::png::encode(size, size, kelda::png::Channels::Rgba, picture.rgba);
        windows_pictures.push_back(std::move(picture));
    }
    write_bytes(out / "windows_icon.ico", kelda::pictures::encode_ico_set(window_icon, windows_pictures));
    fs::create_directories(out / "web");
    for (const int size : kWebIconSizes)
        write_icon_png(desktop_icon, size, out / "web" / ("icon-" + std::to_string(size) + ".png"));
    const auto maskable = render_maskable_icon(desktop_icon, kMaskableIconSize, kPageBackground);
    write_bytes(out / "web" / ("icon-maskable-" + std::to_string(kMaskableIconSize) + ".png"),
                kelda::png::encode(kMaskableIconSize, kMaskableIconSize, kelda::png::Channels::Rgb, maskable));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kelda-make-pictures: " << e.what() << "\n";
        return 1;
    }
}
