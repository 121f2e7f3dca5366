// kelda-make-pictures: renders the game's pictures and icon from their
// drawings in assets/art and checks them against the window description.
//
//   kelda-make-pictures --assets DIR [--out DIR]
//       writes OUT/pictures/*.bmp and OUT/icon.ico (OUT defaults to DIR)
//   kelda-make-pictures --assets DIR --sheet FILE.png [--scale N] [--show NAMES]
//       writes a contact sheet instead: the case with the named components
//       (comma-separated; "all" for every sprite) laid over it at their places
//
// Every picture of the window description has a drawing art/<file stem>.svg
// of the picture's own size, except the case's pressed looks, which are cut
// from a second rendering of the case with every button pushed in: so a
// pressed look matches the case around its button exactly.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_files.h"
#include "toolkit/window_description.h"

namespace fs = std::filesystem;
using kelda::pictures::Icon32;
using kelda::pictures::Image;
using kelda::pictures::Rgb;

namespace {

// The screen's grey: the soft edges of every figure are blended into it.
constexpr Rgb kScreenGrey{156, 148, 135};
constexpr Rgb kKey{255, 0, 255};
// No figure pixel may come this close to the key colour.
constexpr int kMinKeyDistance = 60;
// The case plastic's speckle is the same on every build.
constexpr std::uint32_t kSpeckleSeed = 0x4b454c44;  // "KELD"

// Lets a figure's drawing spill past its picture, to find figures cut off.
constexpr const char* kOverflowStyle = "svg { overflow: visible !important; }";

// Shows the buttons' pushed-in drawings in place of the raised ones.
constexpr const char* kPressedStyle =
    ".raised { display: none !important; } .pressed { display: inline !important; }";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    if (!out) throw Failure("cannot write " + path.string());
}

int distance(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    int d2 = dr * dr + dg * dg + db * db, d = 0;
    while ((d + 1) * (d + 1) <= d2) ++d;
    return d;
}

// A drawing rendered at 1:1 into premultiplied ARGB, which the caller owns.
class Canvas {
public:
    Canvas(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    Canvas(int w, int h, int margin) : Canvas(w + 2 * margin, h + 2 * margin) { margin_ = margin; }
    ~Canvas() { cairo_surface_destroy(surface_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return cairo_image_surface_get_width(surface_); }
    int margin() const { return margin_; }
    int height() const { return cairo_image_surface_get_height(surface_); }
    cairo_surface_t* surface() { return surface_; }

    // Premultiplied channels of one pixel.
    struct Argb {
        int a, r, g, b;
    };
    Argb at(int x, int y) {
        cairo_surface_flush(surface_);
        const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    }
    void set(int x, int y, Rgb c) {
        cairo_surface_flush(surface_);
        auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        reinterpret_cast<std::uint32_t*>(row)[x] = 0xff000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        cairo_surface_mark_dirty(surface_);
    }

private:
    cairo_surface_t* surface_;
    int margin_ = 0;
};

class Drawing {
public:
    explicit Drawing(const fs::path& path, const char* stylesheet = nullptr) : path_(path) {
        GError* error = nullptr;
        handle_ = rsvg_handle_new_from_file(path.c_str(), &error);
        if (!handle_) fail(error);
        rsvg_handle_set_dpi(handle_, 96);
        if (stylesheet &&
            !rsvg_handle_set_stylesheet(handle_, reinterpret_cast<const guint8*>(stylesheet),
                                        std::strlen(stylesheet), &error))
            fail(error);
    }
    ~Drawing() {
        if (handle_) g_object_unref(handle_);
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    void check_size(int w, int h) const {
        gdouble dw = 0, dh = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &dw, &dh) || dw != w || dh != h)
            throw Failure(path_.string() + ": the drawing must be " + std::to_string(w) + " x " +
                          std::to_string(h) + " pixels");
    }

    // Renders the whole drawing, or only the element with the given id.
    void render(Canvas& canvas, const char* layer = nullptr) const {
        cairo_t* cr = cairo_create(canvas.surface());
        const double m = canvas.margin();
        const RsvgRectangle viewport{m, m, canvas.width() - 2 * m, canvas.height() - 2 * m};
        GError* error = nullptr;
        const gboolean ok = layer ? rsvg_handle_render_layer(handle_, cr, layer, &viewport, &error)
                                  : rsvg_handle_render_document(handle_, cr, &viewport, &error);
        cairo_destroy(cr);
        if (!ok) fail(error);
    }

private:
    [[noreturn]] void fail(GError* error) const {
        std::string what = path_.string() + ": " + (error ? error->message : "cannot render");
        if (error) g_error_free(error);
        throw Failure(what);
    }
    fs::path path_;
    RsvgHandle* handle_ = nullptr;
};

// A figure drawn over the screen's grey, with every pixel that the figure does
// not touch at all set to the key colour.
Image render_keyed(const fs::path& svg, int w, int h) {
    Drawing drawing(svg);
    drawing.check_size(w, h);
    Canvas canvas(w, h);
    drawing.render(canvas);

    // The figure must lie wholly inside its picture: nothing of it may show
    // beyond the edges when the drawing is let spill over them.
    constexpr int kMargin = 8, kFaint = 24;
    Drawing spilling(svg, kOverflowStyle);
    Canvas around(w, h, kMargin);
    spilling.render(around);
    for (int y = 0; y < around.height(); ++y)
        for (int x = 0; x < around.width(); ++x) {
            const bool inside = x >= kMargin && y >= kMargin && x < kMargin + w && y < kMargin + h;
            if (!inside && around.at(x, y).a > kFaint)
                throw Failure(svg.string() + ": the figure is cut off at the picture's edge near " +
                              std::to_string(x - kMargin) + "," + std::to_string(y - kMargin));
        }

    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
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
                throw Failure(svg.string() + ": a figure pixel at " + std::to_string(x) + "," +
                              std::to_string(y) + " is too close to the key colour");
            out.at(x, y) = c;
        }
    if (out.at(0, h - 1) != kKey)
        throw Failure(svg.string() + ": the bottom-left pixel must stay background");
    return out;
}

std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return v;
}

struct Rect {
    int left, top, width, height;
    bool contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
};

// The moulded plastic's fine speckle: a faint grain on every pixel and sparse
// darker and lighter flecks. Inside each of the given areas the pattern is
// taken from the area's own corner, so that areas that share one pressed look
// have the same plastic under it.
void speckle(Canvas& canvas, const std::vector<Rect>& same_grain) {
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            int gx = x, gy = y;
            for (const Rect& r : same_grain)
                if (r.contains(x, y)) {
                    gx = x - r.left + 1000;
                    gy = y - r.top + 1000;
                }
            const std::uint32_t h = mix(kSpeckleSeed ^ mix(std::uint32_t(gx) * 0x9e3779b1u + std::uint32_t(gy)));
            int d = int(h & 7) - 4;  // grain
            const std::uint32_t fleck = (h >> 8) & 63;
            if (fleck < 3) d -= 22;
            else if (fleck < 5) d -= 12;
            else if (fleck < 7) d += 10;
            const auto p = canvas.at(x, y);
            if (p.a != 255) throw Failure("the case plastic must cover the whole picture");
            auto shift = [&](int v) { return std::uint8_t(std::clamp(v + d * v / 215, 0, 255)); };
            canvas.set(x, y, {shift(p.r), shift(p.g), shift(p.b)});
        }
}

// The case picture: the plastic (element "plastic"), speckled, and the print
// and parts laid on it (element "print").
Image render_case(const fs::path& svg, int w, int h, const std::vector<Rect>& same_grain, bool pressed) {
    Drawing drawing(svg, pressed ? kPressedStyle : nullptr);
    drawing.check_size(w, h);
    Canvas canvas(w, h);
    drawing.render(canvas, "#plastic");
    speckle(canvas, same_grain);
    drawing.render(canvas, "#print");
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = canvas.at(x, y);
            out.at(x, y) = {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b)};
        }
    return out;
}

// The icon: drawn in colour, each pixel taken to the nearest colour of the
// standard palette; pixels less than half covered are transparent.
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

std::string stem(const std::string& file) { return fs::path(file).stem().string(); }

struct Pictures {
    std::map<std::string, Image> by_file;
    Icon32 icon;
};

Pictures make_all(const fs::path& assets, const kelda::WindowDescription& window) {
    using kelda::ComponentKind;
    const fs::path art = assets / "art";
    const kelda::ComponentSpec* backdrop = nullptr;
    std::vector<const kelda::ComponentSpec*> looks;
    for (const auto& c : window.components) {
        if (c.kind != ComponentKind::Picture || c.keyed) continue;
        if (c.left == 0 && c.top == 0 && c.width == window.width && c.height == window.height)
            backdrop = &c;
        else
            looks.push_back(&c);
    }
    if (!backdrop) throw Failure("the window description has no case picture");

    // Areas that show one shared pressed look get the same plastic grain.
    std::map<std::string, int> uses;
    for (const auto* c : looks) ++uses[c->file];
    std::vector<Rect> same_grain;
    for (const auto* c : looks)
        if (uses[c->file] > 1) same_grain.push_back({c->left, c->top, c->width, c->height});

    Pictures out;
    const fs::path case_svg = art / (stem(backdrop->file) + ".svg");
    out.by_file[backdrop->file] = render_case(case_svg, backdrop->width, backdrop->height, same_grain, false);
    const Image pushed = render_case(case_svg, backdrop->width, backdrop->height, same_grain, true);
    for (const auto* c : looks) {
        Image look = pushed.crop(c->left, c->top, c->width, c->height);
        auto [it, fresh] = out.by_file.emplace(c->file, look);
        if (!fresh && it->second.pixels != look.pixels)
            throw Failure(c->name + ": the case under " + c->file + " differs from its other places");
    }
    for (const auto& c : window.components)
        if (c.kind == ComponentKind::Picture && c.keyed) {
            auto it = out.by_file.find(c.file);
            if (it == out.by_file.end())
                out.by_file.emplace(c.file, render_keyed(art / (stem(c.file) + ".svg"), c.width, c.height));
            else if (it->second.width != c.width || it->second.height != c.height)
                throw Failure(c.name + ": " + c.file + " is used at two sizes");
        }
    out.icon = render_icon(art / "icon.svg");
    return out;
}

// The contact sheet: the case with the chosen components over it, each drawn
// as the window draws it, leaving out its key colour; labels get a stand-in
// text so that the score and the miss marks can be judged against the scenery.
void write_sheet(const fs::path& file, const Pictures& pics, const kelda::WindowDescription& window,
                 const std::set<std::string>& show, int scale) {
    using kelda::ComponentKind;
    const bool all = show.count("all") != 0;
    Image frame;
    bool first = true;
    cairo_surface_t* surface = nullptr;
    for (const auto& c : window.components) {
        if (c.kind == ComponentKind::Picture && first) {
            frame = pics.by_file.at(c.file);
            first = false;
            continue;
        }
        if (c.kind != ComponentKind::Picture || !(show.count(c.name) || (all && c.keyed))) continue;
        const Image& p = pics.by_file.at(c.file);
        const Rgb key = p.at(0, p.height - 1);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (!c.keyed || p.at(x, y) != key) frame.at(c.left + x, c.top + y) = p.at(x, y);
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width * scale, frame.height * scale);
    {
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
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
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
    int scale = 1;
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
        else if (arg == "--show") {
            show.clear();
            std::istringstream names(value());
            for (std::string n; std::getline(names, n, ',');) show.insert(n);
        } else
            throw Failure("unknown argument " + arg +
                          "\nusage: kelda-make-pictures --assets DIR [--out DIR] "
                          "[--sheet FILE.png [--scale N] [--show NAME,...]]");
    }
    if (assets.empty()) throw Failure("--assets DIR is needed");
    if (out.empty()) out = assets;

    const auto window = kelda::parse_window_description(read_text(assets / "window.txt"));
    const Pictures pics = make_all(assets, window);
    if (!sheet.empty()) {
        write_sheet(sheet, pics, window, show, scale);
        return 0;
    }
    fs::create_directories(out / "pictures");
    for (const auto& [file, image] : pics.by_file) write_bytes(out / "pictures" / file, kelda::pictures::encode_bmp(image));
    write_bytes(out / "icon.ico", kelda::pictures::encode_ico(pics.icon));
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
