// Where the picture goes on a screen, in whole factors only: the factor that a
// window starts at, the largest that fits, the centred place at a factor, and
// a position on screen back in the picture's own pixels. Platform-free: the
// SDL backend places its window and its full screen with these.
#pragma once

namespace kelda {

// A w x h picture enlarged by `factor`, with its top-left corner at (x, y) of
// the area it is shown in.
struct Placement {
    int factor = 1;
    int x = 0, y = 0;
};

// The largest factor at which a window_w x window_h window fits wholly in
// the usable area; at least 1. The starting factor's limit and the factor in
// full screen.
int largest_fitting_scale(int usable_w, int usable_h, int window_w, int window_h);

// The starting factor: the largest one at which the window takes at most a
// third of the usable height (1 up to 1080 lines, 2 on 1440, 3 on 2160),
// raised to the desktop's scale when that is larger (0: the desktop gives
// none), and never larger than fits on screen. Ctrl+Minus still gives 1:1.
int choose_scale(int usable_w, int usable_h, int window_w, int window_h, int desktop_scale);

// A w x h picture at `factor` in the centre of an outer_w x outer_h area:
// halves with the remainder dropped, never above or left of the area's corner.
Placement centred_at(int outer_w, int outer_h, int w, int h, int factor);

// The same at the largest whole factor that fits (at least 1): the picture in
// full screen, black around it.
Placement centred_placement(int outer_w, int outer_h, int w, int h);

// Where a window of `size` that would lie at `at` goes along one axis of a
// monitor that spans `length` from `start`: moved as little as keeps it
// within, or to the start when it is larger.
int kept_within(int at, int size, int start, int length);

// A coordinate in window pixels at `scale`, back in 1:1 client pixels. Rounds
// towards minus infinity, so a position left of or above the picture stays
// outside it.
int to_client(int window_coord, int scale);

}  // namespace kelda
