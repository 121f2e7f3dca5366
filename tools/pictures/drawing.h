// The SVG side of kelda-make-pictures: a drawing (librsvg) rendered into a
// canvas (a cairo image surface) of any size, the drawing scaled to fill it.
#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "image_files.h"

namespace kelda::pictures {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Premultiplied ARGB pixels, which the canvas owns; an optional margin of
// blank pixels around the area that a drawing fills.
class Canvas {
public:
    Canvas(int w, int h);
    Canvas(int w, int h, int margin);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    int margin() const { return margin_; }
    cairo_surface_t* surface() { return surface_; }

    struct Argb {
        int a, r, g, b;
    };
    Argb at(int x, int y);
    void set(int x, int y, Rgb c);  // opaque

private:
    cairo_surface_t* surface_;
    int margin_ = 0;
};

class Drawing {
public:
    // `stylesheet` (CSS) is applied over the drawing's own styles.
    explicit Drawing(const std::filesystem::path& path, const char* stylesheet = nullptr);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    // Throws unless the drawing is w x h pixels at 96 dpi.
    void check_size(int w, int h) const;
    // Renders the whole drawing, or only the element with the given id
    // ("#plastic"), scaled to fill the canvas inside its margin.
    void render(Canvas& canvas, const char* layer = nullptr) const;

private:
    [[noreturn]] void fail(GError* error) const;
    std::filesystem::path path_;
    RsvgHandle* handle_ = nullptr;
};

}  // namespace kelda::pictures
