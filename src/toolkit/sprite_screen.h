// The window's display: the case picture and every sprite over it, in stacking
// order, with their visibility, the marked areas waiting to be painted and the
// painting itself. Built once from the window description by Application; the
// game changes it only through Sprite handles; Application paints the marked
// areas when idle or on an immediate repaint, and asks it what lies under the
// mouse.
#pragma once

#include "toolkit/sprite.h"
#include "toolkit/window_description.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
struct SDL_PixelFormat;

namespace kelda {

class GlyphSheet;

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

class SpriteScreen {
public:
    // Loads a picture file by name as a 24-bit bitmap's bytes.
    using PictureSource = std::function<std::string_view(const std::string& file)>;

    // Throws DescriptionError when a picture is missing or its size differs from
    // the description, or a label's start size differs from its text's.
    SpriteScreen(const WindowDescription& description, const PictureSource& pictures,
                 const GlyphSheet& glyphs, const SDL_PixelFormat* format);
    ~SpriteScreen();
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
    const std::string& name(int index) const;
    ComponentKind kind(int index) const;
    Area area(int index) const;

    // The topmost shown component under the point, hot-spots included; -1 if none.
    int hit(int x, int y) const;
    // Names of the shown pictures and labels, in stacking order, comma-separated.
    std::string shown_names() const;

    bool has_marks() const { return !marks_.empty(); }
    void mark(const Area& area);
    void mark_all() { mark({0, 0, width_, height_}); }
    // Paints every marked area into `target` (the window's frame) and hands the
    // areas back for one push to the screen; the marks are cleared.
    const std::vector<Area>& paint_marks(SDL_Surface* target);
    // Paints one area from the case upward.
    void paint(SDL_Surface* target, const Area& area) const;

    struct Item;

private:
    std::vector<Item> items_;
    std::vector<Sprite> handles_;
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    // One per distinct file, converted to the frame's format; owned here, so a
    // description refused half-way through leaks nothing.
    std::vector<std::unique_ptr<SDL_Surface, FreeSurface>> pictures_;
    const GlyphSheet& glyphs_;
    int width_ = 0, height_ = 0;
    int count_ = 0;
    std::vector<Area> marks_;
    std::vector<Area> painted_;
};

}  // namespace kelda
