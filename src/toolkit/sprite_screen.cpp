/*
 * Keeps the window's components in stacking order and repaints the parts that changed. The
 * constructor turns the description into items and calls use_set(), which loads the pictures and
 * finds the fonts for one scale. Showing, hiding or retexting an item passes its drawn area to
 * mark(), which merges overlaps; paint_marks() then lets paint() redraw the shown items touching
 * each mark, bottom to top. Items, marks and hit tests stay in 1:1 pixels, and paint() multiplies
 * by the scale. Sprite handles only pass an index on to the screen.
 */
#include "toolkit/sprite_screen.h"

#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/glyph_sheet.h"
#include "toolkit/picture_file.h"

#include <algorithm>
#include <cstring>

namespace kelda {

namespace {

// The most marks kept at once. Both area vectors reserve this much up front, so marking and
// painting do not reallocate them.
constexpr size_t kMarkCapacity = 48;

// The window area at 1:1 that covers a frame area at `scale`.
Area unscaled(const Area& a, int scale) {
    const int x0 = floor_div(a.x, scale), y0 = floor_div(a.y, scale);
    // Negating around floor_div rounds the far edges up. Frame columns 7 to 12 at scale 4 give x0
    // = 1 and a far edge of 3, so w = 2, which covers frame columns 4 to 12.
    return {x0, y0, -floor_div(-(a.x + a.w), scale) - x0, -floor_div(-(a.y + a.h), scale) - y0};
}

std::string size_text(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

// A picture in the frame's format. A keyed one keeps, for each row, the runs
// of pixels that are not its key colour: only those are copied.
struct SpriteScreen::Picture {
    // Columns from `from` up to but not including `to`; 16 bits limit a keyed picture to a width
    // of 65535.
    struct Run {
        uint16_t from, to;
    };
    Pixels pixels;
    bool keyed = false;
    std::vector<uint32_t> row_start;  // height + 1 entries into runs
    std::vector<Run> runs;

    // Needs at least one row and an empty `runs`. With K as the key, a row K K a b K c gives the
    // runs 2-4 and 5-6; a row of nothing but key adds no run, yet still gets its row_start entry.
    void find_runs() {
        // The key is the picture's own bottom-left pixel.
        const uint32_t key = pixels.row(pixels.height - 1)[0];
        row_start.assign(1, 0);
        for (int y = 0; y < pixels.height; ++y) {
            const uint32_t* row = pixels.row(y);
            for (int x = 0; x < pixels.width;) {
                if (row[x] == key) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < pixels.width && row[x] != key) ++x;
                runs.push_back({static_cast<uint16_t>(from), static_cast<uint16_t>(x)});
            }
            row_start.push_back(static_cast<uint32_t>(runs.size()));
        }
    }

    // Copies the picture with its top-left corner at (x, y), only inside `clip`.
    void draw(Pixels& target, int x, int y, const Area& clip) const {
        // In target coordinates. Nothing below checks the target's bounds, so `clip` must already
        // lie inside it, as paint() makes sure.
        const Area box = intersection({x, y, pixels.width, pixels.height}, clip);
        if (box.empty()) return;
        const size_t in_stride = static_cast<size_t>(pixels.width), out_stride = static_cast<size_t>(target.width);
        const uint32_t* in = pixels.data.data() + static_cast<size_t>(box.y - y) * in_stride;
        uint32_t* out = target.data.data() + static_cast<size_t>(box.y) * out_stride;
        if (!keyed) {
            for (int row = 0; row < box.h; ++row, in += in_stride, out += out_stride)
                std::memcpy(out + box.x, in + (box.x - x), static_cast<size_t>(box.w) * sizeof(uint32_t));
            return;
        }
        const Run* run = runs.data() + row_start[static_cast<size_t>(box.y - y)];
        const bool whole_rows = box.x == x && box.w == pixels.width;
        for (int row = 0; row < box.h; ++row, in += in_stride, out += out_stride) {
            // Runs of successive rows lie one after another, so `run` is looked up once and each
            // row's end is the next row's start.
            const Run* end = runs.data() + row_start[static_cast<size_t>(box.y - y + row) + 1];
            for (; run < end; ++run) {
                int from = run->from, to = run->to;  // in the picture's own columns
                if (!whole_rows) {
                    // For a picture at x = 10 and a box over columns 15 to 22, the limits are 5
                    // and 12: a run 3-8 is cut to 5-8 and a run 13-18 is skipped.
                    from = std::max(from, box.x - x);
                    to = std::min(to, box.x + box.w - x);
                    if (from >= to) continue;
                }
                std::memcpy(out + x + from, in + from, static_cast<size_t>(to - from) * sizeof(uint32_t));
            }
        }
    }
};

// An item's position in items_ is both its stacking order and the index used by the handles and
// the public methods, so the order must not change once the handles exist.
struct SpriteScreen::Item {
    ComponentKind kind = ComponentKind::Picture;
    std::string name;
    Area area;
    bool shown = false;
    int picture = -1;                // pictures only: index into pictures_
    bool keyed = false;              // pictures only
    int font_px = 0;                 // labels only: the 1:1 character height
    const FontSize* font = nullptr;  // labels only: at the scale in use
    std::string text;
    Area drawn;  // what painting it can touch: a glyph may reach past the label's box
};

SpriteScreen::SpriteScreen(const WindowDescription& description, const PictureSource& pictures,
                           const GlyphSheet& glyphs)
    : files_(description.picture_files()),
      glyphs_(&glyphs),
      layout_glyphs_(glyphs),
      width_(description.width),
      height_(description.height) {
    const ComponentSpec* backdrop = case_picture(description);
    case_file_ = backdrop ? static_cast<size_t>(std::find(files_.begin(), files_.end(), backdrop->file) - files_.begin())
                          : files_.size();
    if (backdrop) case_area_ = {0, 0, backdrop->width, backdrop->height};
    grain_ = std::make_unique<CaseGrain>(description);
    for (const ComponentSpec& c : description.components) {
        // These kinds take no index, so an item's index can differ from its position in the
        // description.
        if (c.kind == ComponentKind::Player || c.kind == ComponentKind::Timer) continue;
        Item item;
        item.kind = c.kind;
        item.name = c.name;
        item.area = {c.left, c.top, c.width, c.height};
        item.shown = c.shown;
        if (c.kind == ComponentKind::Picture) {
            item.keyed = c.keyed;
            item.picture = static_cast<int>(std::find(files_.begin(), files_.end(), c.file) - files_.begin());
        } else if (c.kind == ComponentKind::Label) {
            item.font_px = c.font_px;
            const FontSize* font = glyphs.size(c.font_px);
            if (!font) throw DescriptionError(c.name + ": no glyphs at " + std::to_string(c.font_px) + " px");
            item.text = c.text;
            const int w = glyphs.text_width(c.font_px, c.text);
            if (w != c.width || font->line != c.height)
                throw DescriptionError(c.name + " is " + size_text(c.width, c.height) + " but its text is " +
                                       size_text(w, font->line));
        }
        items_.push_back(std::move(item));
    }
    count_ = static_cast<int>(items_.size());
    use_set(1, pictures, glyphs);
    // sprite() hands out references into this vector; it is filled once and never resized, which
    // keeps them valid for the screen's life.
    handles_.reserve(items_.size());
    for (int i = 0; i < count(); ++i) handles_.emplace_back(*this, i);
    marks_.reserve(kMarkCapacity);
    painted_.reserve(kMarkCapacity);
}

SpriteScreen::~SpriteScreen() = default;

void SpriteScreen::use_set(int scale, const PictureSource& source, const GlyphSheet& glyphs) {
    std::vector<Picture> pictures(files_.size());
    for (const Item& item : items_) {
        if (item.kind != ComponentKind::Picture) continue;
        const size_t i = static_cast<size_t>(item.picture);
        Picture& p = pictures[i];
        // Still empty means not loaded yet: components that share a file share one decoded
        // picture.
        if (p.pixels.data.empty()) {
            const std::string& file = files_[i];
            std::string error;
            if (!load(i, item, scale, source, p.pixels, error))
                throw DescriptionError("picture " + file + " of " + item.name + " at " + std::to_string(scale) +
                                       "x cannot be loaded: " + error);
            // The first component that shows a file says whether it is keyed.
            p.keyed = item.keyed;
            if (p.keyed) p.find_runs();
        }
        // Checked for every component, also those sharing a file already loaded: an item of 30 x
        // 20 at scale 4 needs a picture of exactly 120 x 80.
        const Area want = scaled(item.area, scale);
        if (p.pixels.width != want.w || p.pixels.height != want.h)
            throw DescriptionError(item.name + " is " + size_text(item.area.w, item.area.h) + " but " +
                                   files_[i] + " at " + std::to_string(scale) + "x is " +
                                   size_text(p.pixels.width, p.pixels.height));
    }
    std::vector<const FontSize*> fonts(items_.size(), nullptr);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.kind != ComponentKind::Label) continue;
        fonts[i] = glyphs.size(item.font_px * scale);
        if (!fonts[i])
            throw DescriptionError(item.name + ": no glyphs at " + std::to_string(item.font_px * scale) + " px");
    }
    // The checks are all behind us, so pictures, fonts and scale change together and a set that
    // was refused leaves the old ones in use. Nothing is marked here: a caller who wants the
    // window redrawn has to mark it.
    pictures_ = std::move(pictures);
    // Only the address is kept, so the sheet must live until another set replaces it; the one
    // given to the constructor is also used for layout and must outlive the screen.
    glyphs_ = &glyphs;
    scale_ = scale;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.kind == ComponentKind::Label) item.font = fonts[i];
        // Comes after scale_ and the font are set, because the extent is computed from both.
        update_extent(item);
    }
}

bool SpriteScreen::load(size_t file, const Item& first, int scale, const PictureSource& source, Pixels& out,
                        std::string& error) const {
    const std::string name = picture_asset(files_[file], scale);
    const std::string_view bytes = source(name);
    if (!bytes.empty()) return decode_picture(bytes.data(), bytes.size(), out, error);
    // The case and its pressed looks (opaque pictures) may come without their
    // grain instead, which they get as the case has it at the first place that
    // shows them; at 1:1 the case alone (the web edition's module carries it
    // so, case_layers.h).
    if ((scale == 1 && file != case_file_) || first.keyed || case_file_ == files_.size()) {
        error = "no such picture";
        return false;
    }
    const std::string ungrained = ungrained_picture_asset(files_[file], scale);
    const std::string_view bytes_ungrained = source(ungrained);
    if (bytes_ungrained.empty()) {
        error = "no such picture, nor " + ungrained;
        return false;
    }
    const Area place = file == case_file_ ? case_area_ : first.area;
    // On failure the loader leaves its reason in `error`, which is then prefixed with the file's
    // name.
    if (load_ungrained(bytes_ungrained, *grain_, scale, place, case_area_.w, case_area_.h, out, error)) return true;
    error = ungrained + " is " + error;
    return false;
}

void SpriteScreen::update_extent(Item& item) const {
    item.drawn = item.area;
    if (item.kind != ComponentKind::Label) return;
    // Follows the same pen as paint(), in frame pixels, so that the marks cover what is drawn. For
    // a label at x = 10, scale 4, a glyph with dx = -1 starts at frame column 39, which is 1:1
    // column 9, one left of the label's box. A character without a glyph takes no room.
    int pen = item.area.x * scale_;
    for (char ch : item.text) {
        const Glyph* g = item.font->find(ch);
        if (!g) continue;
        item.drawn = bounding(item.drawn, unscaled({pen + g->dx, item.area.y * scale_ + g->dy, g->w, g->h}, scale_));
        pen += g->advance;
    }
}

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
    // at() throws std::out_of_range for a bad index, including the -1 of index_of(), which the
    // cast turns into a huge number.
    Item& item = items_.at(static_cast<size_t>(index));
    if (item.shown) return;
    item.shown = true;
    mark(item.drawn);
}

void SpriteScreen::hide(int index) {
    Item& item = items_.at(static_cast<size_t>(index));
    if (!item.shown) return;
    item.shown = false;
    // The item is already hidden, so painting this area brings back what lies beneath it.
    mark(item.drawn);
}

bool SpriteScreen::shown(int index) const { return items_.at(static_cast<size_t>(index)).shown; }

void SpriteScreen::set_text(int index, const std::string& text) {
    Item& item = items_.at(static_cast<size_t>(index));
    if (item.kind != ComponentKind::Label) throw DescriptionError(item.name + " is not a label");
    if (item.text == text) return;
    // The old extent is marked before the text changes and the new one after it; with the new one
    // alone, going from a long text to a short one would leave the old tail on screen.
    if (item.shown) mark(item.drawn);
    item.text = text;
    item.area.w = layout_glyphs_.text_width(item.font_px, text);  // left and top stay: it grows to the right
    update_extent(item);
    if (item.shown) mark(item.drawn);
}

const std::string& SpriteScreen::text(int index) const { return items_.at(static_cast<size_t>(index)).text; }
ComponentKind SpriteScreen::kind(int index) const { return items_.at(static_cast<size_t>(index)).kind; }
Area SpriteScreen::area(int index) const { return items_.at(static_cast<size_t>(index)).area; }

int SpriteScreen::hit(int x, int y) const {
    // Backwards, since later items are painted over earlier ones. The test uses the item's box: a
    // keyed picture's see-through pixels count as hit, while a glyph reaching past its label does
    // not.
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
            // The grown area may now touch marks already passed, so the search restarts. With
            // marks {0,0,10,10} and {0,20,30,10}, a new {20,5,5,20} misses the first, but joined
            // with the second it becomes {0,5,30,25}, which overlaps the first.
            i = 0;
        } else {
            ++i;
        }
    }
    // When the list is full, everything collapses into one bounding area: more gets repainted, but
    // no change is lost.
    if (marks_.size() == kMarkCapacity) {
        for (const Area& m : marks_) a = bounding(a, m);
        marks_.clear();
    }
    marks_.push_back(a);
}

const std::vector<Area>& SpriteScreen::paint_marks(Frame& target) {
    // The result is a member, so the returned reference keeps its contents only until the next
    // call.
    painted_.clear();
    for (const Area& a : marks_) {
        paint(target, a);
        painted_.push_back(a);
    }
    marks_.clear();
    return painted_;
}

void SpriteScreen::paint(Frame& target, const Area& area) const {
    const int s = scale_;
    const Area clip = intersection(scaled(area, s), {0, 0, target.width, target.height});
    if (clip.empty()) return;
    // The frame is not cleared first, so a pixel that no shown item covers keeps its old colour.
    // Hot-spots pass through without drawing.
    for (const Item& item : items_) {
        if (!item.shown || !overlaps(item.drawn, area)) continue;
        if (item.kind == ComponentKind::Picture) {
            pictures_[static_cast<size_t>(item.picture)].draw(target, item.area.x * s, item.area.y * s, clip);
        } else if (item.kind == ComponentKind::Label) {
            int pen = item.area.x * s;
            for (char ch : item.text) {
                const Glyph* g = item.font->find(ch);
                if (!g) continue;
                glyphs_->draw(*g, target, pen + g->dx, item.area.y * s + g->dy, clip);
                pen += g->advance;
            }
        }
    }
}

// Handles keep the screen's address, which stays right because a SpriteScreen can be neither
// copied nor moved.
void Sprite::Show() { screen_->show(index_); }
void Sprite::Hide() { screen_->hide(index_); }
bool Sprite::Visible() const { return screen_->shown(index_); }
void Sprite::SetCaption(const std::string& text) { screen_->set_text(index_, text); }
const std::string& Sprite::Caption() const { return screen_->text(index_); }

}  // namespace kelda
