// The window's display: the case picture and every sprite over it, in stacking
// order, with their visibility, the marked areas waiting to be painted and the
// painting itself. Built once from the window description by Application; the
// game changes it only through Sprite handles; Application paints the marked
// areas when idle or on an immediate repaint, and asks it what lies under the
// mouse.
#pragma once

#include "toolkit/frame.h"
#include "toolkit/sprite.h"
#include "toolkit/window_description.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelda {

class CaseGrain;
class GlyphSheet;

class SpriteScreen {
public:
    // The bytes of an asset by its name under assets/ (assets.h:
    // picture_asset, ungrained_picture_asset), or empty when there is none. A
    // picture file is one that decode_picture reads; a larger set's case is
    // that file when the set has it, else the case without its grain, which
    // the screen finishes (case_layers.h); so is a pressed look.
    using PictureSource = std::function<std::string_view(const std::string& name)>;

    // Builds the screen at 1:1. Throws DescriptionError when a picture is
    // missing or its size differs from the description, or a label's start
    // size differs from its text's.
    SpriteScreen(const WindowDescription& description, const PictureSource& pictures, const GlyphSheet& glyphs);
    ~SpriteScreen();

    // Draws from now on with the pictures and glyphs made for `scale`: every
    // picture exactly `scale` times its size, every glyph box `scale` times
    // its 1:1 box. Places, sizes, marks and the mouse stay in 1:1 pixels.
    // Throws DescriptionError, keeping the pictures it had, when the set
    // does not fit.
    void use_set(int scale, const PictureSource& pictures, const GlyphSheet& glyphs);
    int scale() const { return scale_; }
    SpriteScreen(const SpriteScreen&) = delete;
    SpriteScreen& operator=(const SpriteScreen&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return count_; }
    int index_of(std::string_view name) const;  // -1 if there is none
    Sprite& sprite(std::string_view name);      // throws for an unknown name

    void show(int index);
    void hide(int index);
    bool shown(int index) const;
    void set_text(int index, const std::string& text);
    const std::string& text(int index) const;
    ComponentKind kind(int index) const;
    Area area(int index) const;

    // The topmost shown component under the point, hot-spots included; -1 if none.
    int hit(int x, int y) const;
    // Names of the shown pictures and labels, in stacking order, comma-separated.
    std::string shown_names() const;

    bool has_marks() const { return !marks_.empty(); }
    void mark(const Area& area);
    void mark_all() { mark({0, 0, width_, height_}); }
    // Paints every marked area into `target` (the window's frame, at this
    // screen's scale) and hands the areas back for one push to the screen;
    // the marks are cleared.
    const std::vector<Area>& paint_marks(Frame& target);
    // Paints one area from the case upward.
    void paint(Frame& target, const Area& area) const;

    struct Item;
    struct Picture;

private:
    void update_extent(Item& item) const;
    // Picture file `file` at `scale`, as `first`, the first component that shows it, needs it.
    bool load(size_t file, const Item& first, int scale, const PictureSource& source, Pixels& out,
              std::string& error) const;

    std::vector<Item> items_;
    std::vector<Sprite> handles_;
    std::vector<std::string> files_;      // distinct picture files, in order of first use
    std::vector<Picture> pictures_;       // one per file, at the scale in use
    size_t case_file_;                    // index of the case's file in files_; files_.size() for none
    Area case_area_;                      // the case's size at 1:1
    std::unique_ptr<CaseGrain> grain_;    // its plastic's grain
    const GlyphSheet* glyphs_;            // at the scale in use
    const GlyphSheet& layout_glyphs_;     // at 1:1: the labels' sizes
    int scale_ = 1;
    int width_ = 0, height_ = 0;
    int count_ = 0;
    std::vector<Area> marks_;
    std::vector<Area> painted_;
};

}  // namespace kelda
