#include "toolkit/player.h"

#include "toolkit/mixer.h"
#include "toolkit/trace.h"
#include "toolkit/wave.h"


namespace kelda {

void MediaPlayer::Open(const std::vector<std::string>& directories, Mixer* mixer) {
    std::string bytes, error = "no directory to look in";
    std::string tried;
    bool read = false;
    for (const std::string& dir : directories) {
        std::string path = dir.empty() ? file_ : dir + "/" + file_;
        tried = path;
        bool missing = false;
        if (read_small_file(path, bytes, error, missing)) {
            read = true;
            break;
        }
        if (!missing) break;  // there, but unreadable: say so rather than look further
    }
    if (!read) throw StartupError("Cannot open \"" + file_ + "\" (" + tried + "): " + error);
    std::vector<int16_t> samples;
    if (!decode_wave(bytes.data(), bytes.size(), samples, error))
        throw StartupError("Cannot open \"" + file_ + "\" (" + tried + "): " + error);
    mixer_ = mixer;
    voice_ = mixer ? mixer->add_voice(std::move(samples)) : 0;
}

void MediaPlayer::Play() {
    if (trace_.on()) trace_.action("cue " + name_);
    if (mixer_ && voice_ >= 0) mixer_->request(voice_);
}

}  // namespace kelda
