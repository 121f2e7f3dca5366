// The picture that a pause of the game holds, put on the screen before the
// pause. Called by the SDL backend as it starts a pause. Under Wine a
// window's new pixels reach the X server only when the program next looks at
// its messages (windows/paused_picture.cpp); elsewhere what SDL has drawn is
// on the screen already (generic/paused_picture.cpp).
#pragma once

namespace kelda {

void show_picture_before_pause();

}  // namespace kelda
