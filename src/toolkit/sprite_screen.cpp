#include "toolkit/sprite_screen.h"

#include "toolkit/glyph_sheet.h"

#include <SDL.h>

#include <algorithm>

namespace kelda {

namespace {

constexpr size_t kMarkCapacity = 48;

SDL_Rect to_rect(const Area& a) { return SDL_Rect{a.x, a.y, a.w, a.h}; }

Area intersection(const Area& a, const Area& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Area bounding(const Area& a, const Area& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(const Area& a, const Area& b) { return !intersection(a, b).empty(); }

}  // namespace

struct SpriteScreen::Item {
    ComponentKind kind = ComponentKind::Picture;
    std::string name;
    Area area;
    bool shown = false;
    SDL_Surface* picture = nullptr;  // pictures only; owned by pictures_
    const FontSize* font = nullptr;  // labels only
    std::string text;
    Area drawn;  // what painting it can touch: a glyph may reach past the label's box
};

namespace {

Area extent(const SpriteScreen::Item& item) {
    Area a = item.area;
    if (item.kind != ComponentKind::Label) return a;
    int pen = item.area.x;
    for (char ch : item.text) {
        const Glyph* g = item.font->find(ch);
        if (!g) continue;
        a = bounding(a, {pen + g->dx, item.area.y + g->dy, g->w, g->h});
        pen += g->advance;
    }
    return a;
}

}  // namespace

SpriteScreen::SpriteScreen(const WindowDescription& description, const PictureSource& pictures,
                           const GlyphSheet& glyphs, const SDL_PixelFormat* format)
    : glyphs_(glyphs), width_(description.width), height_(description.height) {
    std::vector<std::string> files;
    for (const ComponentSpec& c : description.components) {
        if (c.kind == ComponentKind::Player || c.kind == ComponentKind::Timer) continue;
        Item item;
        item.kind = c.kind;
        item.name = c.name;
        item.area = {c.left, c.top, c.width, c.height};
        item.shown = c.shown;
        if (c.kind == ComponentKind::Picture) {
            auto known = std::find(files.begin(), files.end(), c.file);
            if (known != files.end()) {
                item.picture = pictures_[static_cast<size_t>(known - files.begin())].get();
            } else {
                std::string_view bytes = pictures(c.file);
                SDL_Surface* loaded =
                    bytes.empty() ? nullptr
                                  : SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
                if (!loaded) throw DescriptionError("picture " + c.file + " of " + c.name + " cannot be loaded");
                std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> original(loaded, SDL_FreeSurface);
                if (loaded->format->BitsPerPixel != 24)
                    throw DescriptionError("picture " + c.file + " is not a 24-bit bitmap");
                SDL_Surface* converted = SDL_ConvertSurface(loaded, format, 0);
                if (!converted) throw DescriptionError("picture " + c.file + ": " + SDL_GetError());
                pictures_.emplace_back(converted);
                if (c.keyed) {
                    // The key is the picture's own bottom-left pixel.
                    Uint8 r, g, b;
                    const Uint8* p = static_cast<const Uint8*>(loaded->pixels) +
                                     (loaded->h - 1) * loaded->pitch;
                    Uint32 raw = 0;
                    SDL_memcpy(&raw, p, 3);
                    SDL_GetRGB(raw, loaded->format, &r, &g, &b);
                    SDL_SetColorKey(converted, SDL_TRUE, SDL_MapRGB(converted->format, r, g, b));
                    SDL_SetSurfaceRLE(converted, 1);
                }
                files.push_back(c.file);
                item.picture = converted;
            }
            if (item.picture->w != c.width || item.picture->h != c.height)
                throw DescriptionError(c.name + " is " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                       " but " + c.file + " is " + std::to_string(item.picture->w) + " x " +
                                       std::to_string(item.picture->h));
        } else if (c.kind == ComponentKind::Label) {
            item.font = glyphs.size(c.font_px);
            if (!item.font) throw DescriptionError(c.name + ": no glyphs at " + std::to_string(c.font_px) + " px");
            item.text = c.text;
            int w = glyphs.text_width(c.font_px, c.text);
            if (w != c.width || item.font->line != c.height)
                throw DescriptionError(c.name + " is " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                       " but its text is " + std::to_string(w) + " x " +
                                       std::to_string(item.font->line));
        }
        item.drawn = extent(item);
        items_.push_back(std::move(item));
    }
    count_ = static_cast<int>(items_.size());
    handles_.reserve(items_.size());
    for (int i = 0; i < count(); ++i) handles_.emplace_back(*this, i);
    marks_.reserve(kMarkCapacity);
    painted_.reserve(kMarkCapacity);
}

SpriteScreen::~SpriteScreen() = default;

void SpriteScreen::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

int SpriteScreen::index_of(std::string_view name) const {
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

Sprite& SpriteScreen::sprite(std::string_view name) {
    int i = index_of(name);
    if (i < 0) throw DescriptionError("the window has no component named " + std::string(name));
    return handles_[static_cast<size_t>(i)];
}

void SpriteScreen::show(int index) {
    Item& item = items_.at(static_cast<size_t>(index));
    if (item.shown) return;
    item.shown = true;
    mark(item.drawn);
}

void SpriteScreen::hide(int index) {
    Item& item = items_.at(static_cast<size_t>(index));
    if (!item.shown) return;
    item.shown = false;
    mark(item.drawn);
}

bool SpriteScreen::shown(int index) const { return items_.at(static_cast<size_t>(index)).shown; }

void SpriteScreen::set_text(int index, const std::string& text) {
    Item& item = items_.at(static_cast<size_t>(index));
    if (item.kind != ComponentKind::Label) throw DescriptionError(item.name + " is not a label");
    if (item.text == text) return;
    if (item.shown) mark(item.drawn);
    item.text = text;
    item.area.w = glyphs_.text_width(item.font->px, text);  // left and top stay: it grows to the right
    item.drawn = extent(item);
    if (item.shown) mark(item.drawn);
}

const std::string& SpriteScreen::text(int index) const { return items_.at(static_cast<size_t>(index)).text; }
const std::string& SpriteScreen::name(int index) const { return items_.at(static_cast<size_t>(index)).name; }
ComponentKind SpriteScreen::kind(int index) const { return items_.at(static_cast<size_t>(index)).kind; }
Area SpriteScreen::area(int index) const { return items_.at(static_cast<size_t>(index)).area; }

int SpriteScreen::hit(int x, int y) const {
    for (int i = count() - 1; i >= 0; --i) {
        const Item& item = items_[static_cast<size_t>(i)];
        if (item.shown && item.area.contains(x, y)) return i;
    }
    return -1;
}

std::string SpriteScreen::shown_names() const {
    std::string names;
    for (const Item& item : items_) {
        if (!item.shown || item.kind == ComponentKind::HotSpot) continue;
        if (!names.empty()) names += ',';
        names += item.name;
    }
    return names;
}

void SpriteScreen::mark(const Area& wanted) {
    Area a = intersection(wanted, {0, 0, width_, height_});
    if (a.empty()) return;
    // Overlapping marks merge, so no pixel is painted twice in one repaint.
    for (size_t i = 0; i < marks_.size();) {
        if (overlaps(marks_[i], a)) {
            a = bounding(a, marks_[i]);
            marks_[i] = marks_.back();
            marks_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    if (marks_.size() == kMarkCapacity) {
        for (const Area& m : marks_) a = bounding(a, m);
        marks_.clear();
    }
    marks_.push_back(a);
}

const std::vector<Area>& SpriteScreen::paint_marks(SDL_Surface* target) {
    painted_.clear();
    for (const Area& a : marks_) {
        paint(target, a);
        painted_.push_back(a);
    }
    marks_.clear();
    return painted_;
}

void SpriteScreen::paint(SDL_Surface* target, const Area& area) const {
    SDL_Rect clip = to_rect(area);
    SDL_SetClipRect(target, &clip);
    for (const Item& item : items_) {
        if (!item.shown || !overlaps(item.drawn, area)) continue;
        if (item.kind == ComponentKind::Picture) {
            SDL_Rect at{item.area.x, item.area.y, 0, 0};
            SDL_BlitSurface(item.picture, nullptr, target, &at);
        } else if (item.kind == ComponentKind::Label) {
            int pen = item.area.x;
            for (char ch : item.text) {
                const Glyph* g = item.font->find(ch);
                if (!g) continue;
                SDL_Rect from{g->sx, g->sy, g->w, g->h};
                SDL_Rect at{pen + g->dx, item.area.y + g->dy, 0, 0};
                SDL_BlitSurface(glyphs_.ink(), &from, target, &at);
                pen += g->advance;
            }
        }
    }
    SDL_SetClipRect(target, nullptr);
}

void Sprite::Show() { screen_->show(index_); }
void Sprite::Hide() { screen_->hide(index_); }
bool Sprite::Visible() const { return screen_->shown(index_); }
void Sprite::SetCaption(const std::string& text) { screen_->set_text(index_, text); }
const std::string& Sprite::Caption() const { return screen_->text(index_); }
const std::string& Sprite::Name() const { return screen_->name(index_); }

}  // namespace kelda
