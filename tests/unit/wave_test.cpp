// Decoding a cue file: what opens, and what is refused with a reason rather
// than obeyed (sizes in headers that the bytes do not back, sounds that are
// too long, rates that resample to nothing, formats that cannot be decoded).
#include "desktop/mixer.h"
#include "desktop/wave.h"

#include "support/wave_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelda {
namespace {

using testing::wave;

// A LIST chunk of odd length, with or without the pad byte after it.
std::string odd_list(bool padded) {
    // "LIST", 13 bytes long: INFO and a software name of one letter.
    std::string chunk("LIST\x0d\0\0\0INFOISFT\x01\0\0\0k", 21);
    return padded ? chunk + '\0' : chunk;
}

// The file with its RIFF length and its format tag set as a streaming or a
// compressing writer leaves them.
std::string with_riff_length(std::string file, uint32_t length) {
    for (int i = 0; i < 4; ++i) file[size_t(4 + i)] = char(length >> (8 * i) & 0xFF);
    return file;
}
std::string with_format_tag(std::string file, uint16_t tag) {
    file[20] = char(tag & 0xFF), file[21] = char(tag >> 8);
    return file;
}

struct Case {
    const char* what;
    std::string bytes;
    bool opens;
    size_t samples;            // when it opens
    const char* says = "";     // when it is refused: words the reason holds
};

TEST(DecodeWave, OpensCuesAndRefusesWhatIsNotOne) {
    const Case cases[] = {
        {"a tenth of a second at the mixer's rate", wave(Mixer::kRate, 1, 16, 4410), true, 4410},
        {"stereo 8-bit at half the rate, made mono and resampled", wave(Mixer::kRate / 2, 2, 8, 100), true, 200},
        {"at a quarter of the rate, converted once to the mixer's", wave(Mixer::kRate / 4, 1, 16, 110), true, 440},
        {"a data chunk claiming 4 GB that holds 16 bytes: read to the end", wave(Mixer::kRate, 1, 16, 8, 0xFF000040u),
         true, 8},
        {"a data chunk one byte longer than the file", wave(Mixer::kRate, 1, 16, 8, 17), true, 8},
        {"as a writer to a pipe leaves it: placeholders for the RIFF and the data lengths",
         with_riff_length(wave(Mixer::kRate, 1, 16, 4410, 0x7FFFF000), 0x7FFFF024), true, 4410},
        {"a LIST chunk that claims more than the file holds, before the data",
         wave(Mixer::kRate, 1, 16, 8, -1, std::string("LIST\xff\0\0\0INFO", 12)), false, 0, "cut short"},
        {"GSM 6.10, which SDL does not decode", with_format_tag(wave(8000, 1, 16, 800), 0x0031), false, 0,
         "GSM 6.10"},
        {"MP3 in a wave file", with_format_tag(wave(8000, 1, 16, 800), 0x0055), false, 0, "MP3"},
        {"a format tag nobody knows", with_format_tag(wave(8000, 1, 16, 800), 0x7A3B), false, 0,
         "format tag 0x7A3B"},
        {"a sound longer than a cue may be", wave(8000, 1, 8, 8000 * (kMaxCueSeconds + 1)), false, 0},
        {"three frames at 1 Hz: a three-second cue", wave(1, 1, 16, 3), true, 3 * Mixer::kRate},
        {"three frames at 262 kHz, less than one sample at the mixer's rate", wave(262145, 1, 16, 3), false, 0},
        {"at the highest rate a cue may have", wave(kMaxCueRate, 1, 16, 3000), true, 3000 * Mixer::kRate / kMaxCueRate},
        {"four million samples a second, which SDL's converter cannot count", wave(4194302, 1, 8, 24), false, 0},
        {"no sound at all", wave(Mixer::kRate, 1, 16, 0), false, 0},
        {"a header cut short", wave(Mixer::kRate, 1, 16, 10).substr(0, 30), false, 0},
        {"a LIST chunk of odd length before the data, padded", wave(Mixer::kRate, 1, 16, 100, -1, odd_list(true)),
         true, 100},
        {"a LIST chunk of odd length without its pad byte, as many writers leave it",
         wave(Mixer::kRate, 1, 16, 100, -1, odd_list(false)), true, 100},
        {"an odd chunk without its pad byte and a data chunk that claims too much",
         wave(Mixer::kRate, 1, 16, 8, 17, odd_list(false)), true, 8},
        {"not a wave file", std::string("just some text, long enough to be read"), false, 0},
        {"nothing", std::string(), false, 0},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> samples;
        std::string error;
        const bool opened = decode_wave(c.bytes.data(), c.bytes.size(), samples, error);
        EXPECT_EQ(opened, c.opens) << c.what << ": " << error;
        if (opened)
            EXPECT_NEAR(double(samples.size()), double(c.samples), 2.0) << c.what;
        else
            EXPECT_FALSE(error.empty()) << c.what << ": refused without a reason";
        if (!opened && *c.says) {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        }
    }
}

// Whether an odd LIST chunk is followed by its pad byte is told from the
// bytes after it, and those hold the data chunk's length: every low byte of
// that length, with silent (all-zero) sound, which looks most like a chunk
// header in the wrong place, must find the data chunk either way.
TEST(DecodeWave, FindsTheDataAfterAnOddChunkWhateverTheDataLength) {
    for (bool padded : {false, true}) {
        for (uint32_t low = 0; low < 256; ++low) {
            const uint32_t frames = 1024 + low;  // 8-bit mono: the data length's low byte is `low`
            std::string file = wave(Mixer::kRate, 1, 8, frames, -1, odd_list(padded));
            file.replace(file.size() - frames, frames, frames, '\0');
            std::vector<int16_t> samples;
            std::string error;
            EXPECT_TRUE(decode_wave(file.data(), file.size(), samples, error))
                << (padded ? "padded" : "unpadded") << ", data length " << frames << ": " << error;
            EXPECT_EQ(samples.size(), frames) << (padded ? "padded" : "unpadded") << ", data length " << frames;
        }
    }
}

}  // namespace
}  // namespace kelda
