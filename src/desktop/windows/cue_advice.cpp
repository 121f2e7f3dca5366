/*
 * Tells Windows players to unzip everything, keeping both WAV files beside kelda.exe.
 */
#include "desktop/cue_advice.h"

namespace kelda {

std::string cue_advice() {
    return "Keep 1.wav and 2.wav in the same folder as kelda.exe: extract the whole zip first, then start kelda.exe "
           "from the extracted folder.";
}

}  // namespace kelda
