#include "desktop/wave.h"

#include "desktop/mixer.h"
#include "toolkit/little_endian.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kelda {

namespace {

// Whether a chunk's header can start at `at`: four printable letters, and a
// length that fits in the file.
bool chunk_at(const unsigned char* p, size_t size, size_t at) {
    if (size - at < 8) return false;
    for (size_t i = 0; i < 4; ++i)
        if (p[at + i] < 0x20 || p[at + i] > 0x7E) return false;
    return le32(p + at + 4) <= size - at - 8;
}

// SDL's loader allocates as much as a chunk's header declares before it reads
// the chunk, so a few bytes claiming gigabytes would be obeyed: every chunk
// must fit in the file before the loader sees it.
//
// A chunk of odd length is followed by a pad byte, which many writers leave
// out (of a LIST chunk above all). Where the padded place holds no chunk but
// the unpadded one does, the next chunk is taken from there, as other wave
// readers do, and `repaired` is the file with the pad bytes put in (empty
// when none was missing), for SDL's loader, which always skips one.
bool chunks_fit(const unsigned char* p, size_t size, std::string& repaired, std::string& error) {
    repaired.clear();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    std::vector<size_t> unpadded;  // where a chunk ends that has no pad byte
    for (size_t at = 12; size - at >= 8;) {
        const size_t length = le32(p + at + 4);
        if (length > size - at - 8) {
            error = "the wave file is cut short: a chunk claims " + std::to_string(length) + " bytes, " +
                    std::to_string(size - at - 8) + " are there";
            return false;
        }
        at += 8 + length;
        if (length & 1) {
            if (at < size && !chunk_at(p, size, at + 1) && chunk_at(p, size, at))
                unpadded.push_back(at);
            else
                ++at;
        }
        if (at > size) break;
    }
    if (unpadded.empty()) return true;
    repaired.reserve(size + unpadded.size());
    size_t from = 0;
    for (size_t end : unpadded) {
        repaired.append(reinterpret_cast<const char*>(p) + from, end - from);
        repaired += '\0';
        from = end;
    }
    repaired.append(reinterpret_cast<const char*>(p) + from, size - from);
    const uint32_t riff = static_cast<uint32_t>(repaired.size() - 8);
    for (int i = 0; i < 4; ++i) repaired[4 + i] = static_cast<char>(riff >> (8 * i) & 0xFF);
    return true;
}

}  // namespace

bool decode_wave(const void* data, size_t size, std::vector<int16_t>& samples, std::string& error) {
    samples.clear();
    if (size > kMaxWaveBytes) {
        error = "the file is too large for a sound cue";
        return false;
    }
    std::string repaired;
    if (!chunks_fit(static_cast<const unsigned char*>(data), size, repaired, error)) return false;
    if (!repaired.empty()) {
        data = repaired.data();
        size = repaired.size();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        if (error.empty()) error = "not a playable wave file";
        return false;
    }
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);

    const int frame_bytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frame_bytes <= 0 || spec.freq <= 0 || length < static_cast<Uint32>(frame_bytes)) {
        error = "the wave file holds no sound";
        return false;
    }
    if (spec.freq > kMaxCueRate) {
        error = "the sound's rate, " + std::to_string(spec.freq) + " samples a second, is above the " +
                std::to_string(kMaxCueRate) + " a cue may have";
        return false;
    }
    if (length / static_cast<uint64_t>(frame_bytes) > static_cast<uint64_t>(spec.freq) * kMaxCueSeconds) {
        error = "the sound is longer than " + std::to_string(kMaxCueSeconds) + " seconds";
        return false;
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, Mixer::kRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    const size_t whole = length - length % static_cast<Uint32>(frame_bytes);
    std::vector<Uint8> work(whole * static_cast<size_t>(cvt.len_mult) + 16);
    std::memcpy(work.data(), buffer, whole);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(whole);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    const size_t out_bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : whole;
    if (out_bytes < sizeof(int16_t)) {  // a few frames at a very low rate resample to nothing
        error = "the wave file holds no sound";
        return false;
    }
    samples.resize(out_bytes / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    return true;
}

}  // namespace kelda
