/*
 * Turns SVG drawings into pixels that can be read and written one at a time. A Drawing parses its
 * file once and can then be measured and rendered repeatedly, while a Canvas owns the cairo
 * surface that receives the result. Errors from either library leave here as Failure exceptions.
 */
#include "drawing.h"

#include <cstring>
#include <string>

namespace kelda::pictures {

Canvas::Canvas(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {
    // Cairo reports failure through an error surface, not a null pointer. It is released here
    // because a throwing constructor never reaches the destructor.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        throw Failure("cannot make a " + std::to_string(w) + " x " + std::to_string(h) + " canvas");
    }
}

// Width and height then include the margin: 32 with a margin of 2 gives 36. Pixel coordinates
// count from the outer corner.
Canvas::Canvas(int w, int h, int margin) : Canvas(w + 2 * margin, h + 2 * margin) { margin_ = margin; }

Canvas::~Canvas() { cairo_surface_destroy(surface_); }

Canvas::Argb Canvas::at(int x, int y) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface_);
    const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
}

void Canvas::set(int x, int y, Rgb c) {
    cairo_surface_flush(surface_);
    auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    // With alpha at 255, premultiplied and plain colour values coincide.
    reinterpret_cast<std::uint32_t*>(row)[x] = 0xff000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    cairo_surface_mark_dirty(surface_);
}

Drawing::Drawing(const std::filesystem::path& path, const char* stylesheet) : path_(path) {
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle_) fail(error);
    // Fixes how physical units convert, so one inch becomes 96 pixels in check_size.
    rsvg_handle_set_dpi(handle_, 96);
    if (stylesheet &&
        !rsvg_handle_set_stylesheet(handle_, reinterpret_cast<const guint8*>(stylesheet), std::strlen(stylesheet),
                                    &error))
        fail(error);
}

Drawing::~Drawing() {
    if (handle_) g_object_unref(handle_);
}

void Drawing::check_size(int w, int h) const {
    gdouble dw = 0, dh = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &dw, &dh) || dw != w || dh != h)
        throw Failure(path_.string() + ": the drawing must be " + std::to_string(w) + " x " + std::to_string(h) +
                      " pixels");
}

void Drawing::render(Canvas& canvas, const char* layer) const {
    cairo_t* cr = cairo_create(canvas.surface());
    const double m = canvas.margin();
    // A 36-pixel canvas with margin 2 gives a viewport 32 wide, starting at 2.
    const RsvgRectangle viewport{m, m, canvas.width() - 2 * m, canvas.height() - 2 * m};
    GError* error = nullptr;
    const gboolean ok = layer ? rsvg_handle_render_layer(handle_, cr, layer, &viewport, &error)
                              : rsvg_handle_render_document(handle_, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!ok) fail(error);
}

// Takes ownership of the error, which may be null, and copies its message before freeing it.
void Drawing::fail(GError* error) const {
    std::string what = path_.string() + ": " + (error ? error->message : "cannot render");
    if (error) g_error_free(error);
    throw Failure(what);
}

}  // namespace kelda::pictures
