// A handle on one picture, label or hot-spot of the window, as the game rules
// hold it: show it, hide it, ask whether it is shown, and (labels only) set its
// text. The handles belong to SpriteScreen, which marks what changes for repaint.
#pragma once

#include <string>

namespace kelda {

class SpriteScreen;

class Sprite {
public:
    Sprite(SpriteScreen& screen, int index) : screen_(&screen), index_(index) {}

    void Show();
    void Hide();
    bool Visible() const;
    // A label's text; the label sizes itself to it, growing to the right.
    void SetCaption(const std::string& text);
    const std::string& Caption() const;

private:
    SpriteScreen* screen_;
    int index_;
};

}  // namespace kelda
