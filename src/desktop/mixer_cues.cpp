/*
 * Turns a cue's file name into a voice number: open() tries the directories in order, decodes what
 * it read and gives the samples to the mixer, and play() passes the number back. Failures in
 * open() are thrown as StartupError. missing() checks the same paths without reading them.
 */
#include "desktop/mixer_cues.h"

#include "desktop/mixer.h"
#include "desktop/small_file.h"
#include "desktop/wave.h"
#include "toolkit/startup_error.h"

#include <filesystem>
#include <system_error>

namespace kelda {

int MixerCues::open(const std::vector<std::string>& directories, const std::string& file) {
    std::string bytes, error = "no directory to look in";
    std::string tried;
    bool read = false;
    for (const std::string& dir : directories) {
        std::string path = dir.empty() ? file : dir + kPathSeparator + file;
        // Kept for the message, which so names the last path tried; it stays empty when there are
        // no directories.
        tried = path;
        bool missing = false;
        if (read_small_file(path, bytes, error, missing)) {
            read = true;
            break;
        }
        if (!missing) break;  // there, but unreadable: say so rather than look further
    }
    if (!read) throw StartupError("Cannot open \"" + file + "\" (" + tried + "): " + error);
    std::vector<int16_t> samples;
    if (!decode_wave(bytes.data(), bytes.size(), samples, error))
        throw StartupError("Cannot open \"" + file + "\" (" + tried + "): " + error);
    return mixer_.add_voice(std::move(samples));
}

bool MixerCues::missing(const std::vector<std::string>& directories, const std::string& file) {
    if (directories.empty()) return false;  // nowhere looked: the first message says why
    for (const std::string& dir : directories) {
        std::error_code ec;
        const auto path = std::filesystem::u8path(dir.empty() ? file : dir + kPathSeparator + file);
        // The link itself is looked at, so a dangling one counts as present, as does a path whose
        // lookup is denied.
        if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) return false;
    }
    return true;
}

void MixerCues::play(int voice) { mixer_.request(voice); }

}  // namespace kelda
