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
// length that fits in the file (a data chunk's may run past its end).
bool chunk_at(const unsigned char* p, size_t size, size_t at) {
    if (size - at < 8) return false;
    for (size_t i = 0; i < 4; ++i)
        if (p[at + i] < 0x20 || p[at + i] > 0x7E) return false;
    return le32(p + at + 4) <= size - at - 8 || std::memcmp(p + at, "data", 4) == 0;
}

// The wave formats that SDL's loader decodes, by their format tag.
bool sdl_decodes(uint16_t tag) {
    switch (tag) {
        case 0x0001:  // PCM
        case 0x0002:  // Microsoft ADPCM
        case 0x0003:  // IEEE floating point
        case 0x0006:  // A-law
        case 0x0007:  // mu-law
        case 0x0011:  // IMA ADPCM
            return true;
        default:
            return false;
    }
}

// What a format tag that SDL cannot decode stores, in words.
std::string format_in_words(uint16_t tag) {
    switch (tag) {
        case 0x0000: return "an unknown format (format tag 0)";
        case 0x0022: return "DSP Group TrueSpeech";
        case 0x0031: return "GSM 6.10";
        case 0x0040: return "G.721 ADPCM";
        case 0x0050: return "MPEG audio";
        case 0x0055: return "MP3";
        case 0x00FF: return "AAC";
        case 0x0160:
        case 0x0161: return "Windows Media Audio";
        case 0x2000: return "AC-3";
        case 0xF1AC: return "FLAC";
        default: {
            static const char digits[] = "0123456789ABCDEF";
            std::string hex = "0x";
            for (int shift = 12; shift >= 0; shift -= 4) hex += digits[tag >> shift & 0xF];
            return "a compressed format (format tag " + hex + ")";
        }
    }
}

// SDL's loader allocates as much as a chunk's header declares before it reads
// the chunk, so a few bytes claiming gigabytes would be obeyed: every chunk
// must fit in the file before the loader sees it. A data chunk that runs past
// the end of the file is read up to the end, as SDL's loader and other wave
// readers do: a writer that streams to a pipe cannot go back to fill in the
// length, and leaves a placeholder there. Any other chunk that does not fit
// is refused.
//
// A chunk of odd length is followed by a pad byte, which many writers leave
// out (of a LIST chunk above all). A pad byte is written as zero, and the
// first letter of a chunk's name never is: where the pad's place holds a
// non-zero byte that starts a chunk, the pad is missing and the next chunk is
// taken from there, as other wave readers do.
//
// `fixed` is the file as SDL's loader wants it (pad bytes put in, the data
// chunk's length what is there, the RIFF length the whole), or empty when
// the file needs none of it; `tag` is the format chunk's format tag (that of
// the sub-format in an extensible one), 0xFFFF when there is none.
bool chunks_fit(const unsigned char* p, size_t size, std::string& fixed, uint16_t& tag, std::string& error) {
    fixed.clear();
    tag = 0xFFFF;
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    std::string out(reinterpret_cast<const char*>(p), 12);
    bool changed = false;
    size_t at = 12;
    while (size - at >= 8) {
        const unsigned char* chunk = p + at;
        size_t length = le32(chunk + 4);
        const size_t there = size - at - 8;
        if (length > there) {
            if (std::memcmp(chunk, "data", 4) != 0) {
                error = "the wave file is cut short: a chunk claims " + std::to_string(length) + " bytes, " +
                        std::to_string(there) + " are there";
                return false;
            }
            length = there;
            changed = true;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 2) {
            tag = le16(chunk + 8);
            if (tag == 0xFFFE && length >= 26) tag = le16(chunk + 8 + 24);  // the sub-format's first two bytes
        }
        out.append(reinterpret_cast<const char*>(chunk), 4);
        for (int i = 0; i < 4; ++i) out += static_cast<char>(length >> (8 * i) & 0xFF);
        out.append(reinterpret_cast<const char*>(chunk) + 8, length);
        at += 8 + length;
        if ((length & 1) && at < size) {
            if (p[at] != 0 && chunk_at(p, size, at)) {
                out += '\0';  // the missing pad byte
                changed = true;
            } else {
                out += static_cast<char>(p[at++]);
            }
        }
    }
    if (!changed) return true;
    out.append(reinterpret_cast<const char*>(p) + at, size - at);
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (size_t i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(riff >> (8 * i) & 0xFF);
    fixed = std::move(out);
    return true;
}

}  // namespace

bool decode_wave(const void* data, size_t size, std::vector<int16_t>& samples, std::string& error) {
    samples.clear();
    if (size > kMaxWaveBytes) {
        error = "the file is too large for a sound cue";
        return false;
    }
    std::string fixed;
    uint16_t tag = 0;
    if (!chunks_fit(static_cast<const unsigned char*>(data), size, fixed, tag, error)) return false;
    if (tag != 0xFFFF && tag != 0xFFFE && !sdl_decodes(tag)) {
        error = "the sound is stored as " + format_in_words(tag) +
                ", which the game cannot play: save it as an uncompressed (PCM) wave";
        return false;
    }
    if (!fixed.empty()) {
        data = fixed.data();
        size = fixed.size();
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
