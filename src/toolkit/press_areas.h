// Where a press on the window must stay a press: the controls (every
// hot-spot, and the buttons' pressed looks around them) and the play field
// (the box around every sprite of the screen). Everywhere else is the case's
// bare plastic, where a drag moves the window. Asked by the desktop's entry
// once, from the window's description.
#pragma once

#include "toolkit/frame.h"
#include "toolkit/window_description.h"

#include <vector>

namespace kelda {

std::vector<Area> press_areas(const WindowDescription& window);

}  // namespace kelda
