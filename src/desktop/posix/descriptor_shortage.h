// Why nothing could be opened, when the process has (almost) no file
// descriptor left: asked by the video start when SDL cannot open the display,
// which may be there while no descriptor for it is.
#pragma once

#include <string>

namespace kelda {

// The shortage in words; "" when descriptors are to be had.
std::string descriptor_shortage();

}  // namespace kelda
