// The files built into the executable: the window description, its pictures,
// the glyph sheet and the icon. Generated at build time from assets/ by
// kelda-embed, which also refuses a description that its pictures contradict.
#pragma once

#include <string>
#include <string_view>

namespace kelda {

// The bytes of an embedded file by its name under assets/ ("window.txt",
// "pictures/case.bmp"); empty when there is no such file.
std::string_view embedded_file(std::string_view name);

}  // namespace kelda
