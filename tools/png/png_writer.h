// Writing PNG files for the asset makers (tools/pictures, tools/glyphs): the
// same pixels always give the same bytes, and the file is as small as the
// writer's few tries can make it.
#pragma once

#include <cstdint>
#include <vector>

namespace kelda::png {

// 8 bits a channel: 1 = grey, 3 = RGB, 4 = RGBA (straight, not premultiplied).
enum class Channels { Grey = 1, Rgb = 3, Rgba = 4 };

// `pixels` holds width * height * channels bytes, top row first, with no
// padding between rows. Throws std::runtime_error when libpng fails.
std::vector<std::uint8_t> encode(int width, int height, Channels channels, const std::vector<std::uint8_t>& pixels);

}  // namespace kelda::png
