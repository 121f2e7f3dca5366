/*
 * Finds a cue's wave file, decodes it and hands the samples to the mixer, whose voice index
 * becomes the cue's handle for play. A cue that cannot be read or decoded ends in a StartupError
 * naming the path.
 */
#include "desktop/mixer_cues.h"

#include "desktop/mixer.h"
#include "desktop/small_file.h"
#include "desktop/wave.h"
#include "toolkit/startup_error.h"

namespace kelda {

int MixerCues::open(const std::vector<std::string>& directories, const std::string& file) {
    // This text survives into the exception when the directory list is empty.
    std::string bytes, error = "no directory to look in";
    std::string tried;
    bool read = false;
    for (const std::string& dir : directories) {
        std::string path = dir.empty() ? file : dir + kPathSeparator + file;
        tried = path;
        bool missing = false;
        if (read_small_file(path, bytes, error, missing)) {
            read = true;
            break;
        }
        if (!missing) break;  // there, but unreadable: say so rather than look further
    }
    // After a fruitless search, the path and error shown are those of the last directory tried.
    if (!read) throw StartupError("Cannot open \"" + file + "\" (" + tried + "): " + error);
    std::vector<int16_t> samples;
    if (!decode_wave(bytes.data(), bytes.size(), samples, error))
        throw StartupError("Cannot open \"" + file + "\" (" + tried + "): " + error);
    return mixer_.add_voice(std::move(samples));
}

void MixerCues::play(int voice) { mixer_.request(voice); }

}  // namespace kelda
