#include "toolkit/wave.h"

#include "toolkit/mixer.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelda {

namespace {

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// SDL's loader allocates as much as a chunk's header declares before it reads
// the chunk, so a few bytes claiming gigabytes would be obeyed: every chunk
// must fit in the file before the loader sees it.
bool chunks_fit(const unsigned char* p, size_t size, std::string& error) {
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    for (size_t at = 12; size - at >= 8;) {
        const size_t length = le32(p + at + 4);
        if (length > size - at - 8) {
            error = "the wave file is cut short: a chunk claims " + std::to_string(length) + " bytes, " +
                    std::to_string(size - at - 8) + " are there";
            return false;
        }
        at += 8 + length + (length & 1);
        if (at > size) break;
    }
    return true;
}

}  // namespace

bool decode_wave(const void* data, size_t size, std::vector<int16_t>& samples, std::string& error) {
    samples.clear();
    if (size > kMaxWaveBytes) {
        error = "the file is too large for a sound cue";
        return false;
    }
    if (!chunks_fit(static_cast<const unsigned char*>(data), size, error)) return false;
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

namespace {

// What a file that is not a regular file is, in words.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

std::string not_regular(mode_t mode) {
    const std::string kind = kind_of(mode);
    return kind == "not a regular file" ? "it is not a regular file" : "it is " + kind + ", not a regular file";
}

}  // namespace

// A pipe, a device or a socket under a wave file's name must not hold up the
// start: the kind of file is looked at before it is opened, the open never
// waits (O_NONBLOCK: a named pipe with no writer would block a plain open for
// ever), and what was opened is looked at again, in case the name was swapped
// in between. A regular file is read only after its size has been checked.
bool read_small_file(const std::string& path, std::string& bytes, std::string& error, bool& missing) {
    missing = false;
    bytes.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(st.st_mode);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(st.st_mode);
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kMaxWaveBytes) {
        error = "the file is too large for a sound cue";
        return false;
    }
    // Read what the size promises and one byte more, which tells a file that
    // has grown since from one that has not.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, &bytes[have], bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > kMaxWaveBytes) {
        error = "the file is too large for a sound cue";
        bytes.clear();
        return false;
    }
    bytes.resize(have);
    return true;
}

}  // namespace kelda
