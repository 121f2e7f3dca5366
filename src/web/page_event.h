// The events that the page queues for the loop, and the numbers of one event
// as the page hands it to the module: the one definition that both sides
// read; and the bits of the game's news that the module hands the page.
// web_backend.cpp takes them from here; web_backend.js names them as
// KeldaEvent.keyUp, KeldaField.vk and KeldaNews, and src/web/CMakeLists.txt
// writes the numbers into the page's script, so that web_backend.js spells
// no number of its own. Keep each enum on one line: the build reads them so.
#pragma once

namespace kelda::page {

// The kinds of event.
enum Event { kKey = 0, kKeyUp = 1, kPress = 2, kRelease = 3, kMotion = 4, kRescale = 5, kExpose = 6 };

// An event's numbers, doubles in this order (kelda_web_take); kFields of them.
enum Field { kKind = 0, kVk = 1, kX = 2, kY = 3, kButton = 4, kTime = 5, kScale = 6, kFields = 7 };

// The other way: what the game's news holds (game_news.h), as bits, which
// the page words for its live region (kelda_web_news).
enum News { kNewGame = 1, kDropped = 2, kMiss = 4, kWiped = 8, kOver = 16, kScore = 32, kPaused = 64, kPlaying = 128, kSoundOn = 256, kSoundOff = 512 };

}  // namespace kelda::page
