// The game's own assets built into the program: the window description, its
// pictures, the glyph sheet and the icon, and (but in the web edition's
// module, whose page fetches them) the picture sets and glyph sheets drawn at
// larger scales, kept as the PNG files they are until a factor needs them.
// Generated at build time from assets/ by kelda-embed (tools/embed), which
// also refuses a description that its pictures contradict. A library of its
// own above the toolkit: the entries, the replay tool and the tests hand
// these to the Application; the toolkit itself carries no game's files.
#pragma once

#include "toolkit/application.h"

#include <string_view>

namespace kelda {

// The bytes of an embedded file by its name under assets/ (toolkit/assets.h
// says where each lies); empty when there is no such file.
std::string_view embedded_file(std::string_view name);

// The embedded files as the Application reads its assets.
Assets embedded_assets();

}  // namespace kelda
