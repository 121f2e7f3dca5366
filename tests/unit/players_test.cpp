// Cue players: what a request does in each state of its voice, and which
// files open.
#include "desktop/mixer.h"
#include "desktop/mixer_cues.h"
#include "toolkit/player.h"
#include "toolkit/startup_error.h"
#include "toolkit/trace.h"
#include "desktop/wave.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace kelda {
namespace {

// A RIFF WAVE header and `frames` samples of 16-bit mono PCM.
std::string wave(int rate, int frames, int declared_frames = -1) {
    if (declared_frames < 0) declared_frames = frames;
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { w += static_cast<char>(v); w += static_cast<char>(v >> 8); };
    u32(36 + 2 * declared_frames);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    w += "data";
    u32(static_cast<uint32_t>(2 * declared_frames));
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i % 2 ? 1000 : -1000));
    return w;
}

TEST(Wave, OpensShortPcmAndRefusesWhatIsNoPlayableCue) {
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(decode_wave(wave(Mixer::kRate, 441).data(), wave(Mixer::kRate, 441).size(), samples, error)) << error;
    EXPECT_EQ(samples.size(), 441u);
    const std::string eleven_kHz = wave(11025, 110);
    ASSERT_TRUE(decode_wave(eleven_kHz.data(), eleven_kHz.size(), samples, error)) << error;
    EXPECT_NEAR(static_cast<double>(samples.size()), 440.0, 8.0) << "converted once to the mixer's rate";

    struct Bad {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"text", "this is not a sound\n"},
        {"empty", ""},
        {"header without samples", wave(Mixer::kRate, 0)},
        {"longer than a cue may be", wave(8000, 8000 * (kMaxCueSeconds + 1))},
        {"truncated header", wave(Mixer::kRate, 10).substr(0, 30)},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_FALSE(decode_wave(b.bytes.data(), b.bytes.size(), samples, error)) << b.name;
        EXPECT_FALSE(error.empty()) << b.name << ": says why";
    }
}

TEST(Mixer, ABurstOfRequestsSoundsOnceAndAFinishedCueStartsAgain) {
    Mixer m;
    const int step = m.add_voice(std::vector<int16_t>(100, 1000));
    const int toss = m.add_voice(std::vector<int16_t>(100, 2000));
    std::vector<int16_t> out(60);

    m.request(step);
    m.render(out.data(), 60);
    m.request(step);  // still sounding: no restart, no second sound
    m.request(step);
    m.render(out.data(), 60);
    EXPECT_EQ(out[0], 1000) << "carries on";
    EXPECT_EQ(out[39], 1000);
    EXPECT_EQ(out[40], 0) << "and ends where the single cue ends";
    EXPECT_FALSE(m.sounding(step));

    m.request(step);
    m.request(toss);  // the two voices overlap
    m.render(out.data(), 60);
    EXPECT_EQ(out[0], 3000);
    EXPECT_TRUE(m.any_sounding());
}

TEST(MediaPlayer, OpeningNamesTheFileThatFailed) {
    const testing::ScratchDir dir("kelda-players");
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir / "2.wav", std::ios::binary) << "just text";
    std::ofstream(dir / "1.wav", std::ios::binary) << wave(Mixer::kRate, 200);
    TraceHook trace;
    Mixer mixer;
    MixerCues cues(mixer);
    struct Case {
        const char* file;
        bool opens;
    } cases[] = {{"1.wav", true}, {"2.wav", false}, {"missing.wav", false}};
    for (const Case& c : cases) {
        MediaPlayer p("MediaPlayer1", c.file, trace);
        if (c.opens) {
            EXPECT_NO_THROW(p.Open({"/nonexistent", dir.path()}, &cues)) << "found in the second place";
            EXPECT_TRUE(p.IsOpen());
        } else {
            try {
                p.Open({dir.path()}, &cues);
                ADD_FAILURE() << c.file << " opened";
            } catch (const StartupError& e) {
                EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            }
        }
    }
}

// A platform's cues that writes down what the players ask of it.
struct RecordingCues : Cues {
    std::vector<std::string> opened;
    std::vector<int> played;
    std::string refuse;  // a file that does not open
    int open(const std::vector<std::string>&, const std::string& file) override {
        if (file == refuse) throw StartupError("Cannot open \"" + file + "\"");
        opened.push_back(file);
        return 10 + static_cast<int>(opened.size());  // voices of the platform's own numbering
    }
    void play(int voice) override { played.push_back(voice); }
};

TEST(MediaPlayer, PlaysThroughThePlatformsCuesByTheVoiceItWasGiven) {
    TraceHook trace;
    RecordingCues cues;
    MediaPlayer step("MediaPlayer1", "2.wav", trace), toss("MediaPlayer2", "1.wav", trace);
    step.Open({""}, &cues);
    toss.Open({""}, &cues);
    EXPECT_EQ(cues.opened, (std::vector<std::string>{"2.wav", "1.wav"}));
    toss.Play();
    step.Play();
    step.Play();
    EXPECT_EQ(cues.played, (std::vector<int>{12, 11, 11})) << "every request reaches the platform, which decides";

    cues.refuse = "1.wav";
    MediaPlayer refused("MediaPlayer2", "1.wav", trace);
    EXPECT_THROW(refused.Open({""}, &cues), StartupError);
    EXPECT_FALSE(refused.IsOpen());
    refused.Play();
    EXPECT_EQ(cues.played.size(), 3u) << "a player that did not open plays nothing";

    MediaPlayer silent("MediaPlayer1", "2.wav", trace);
    silent.Open({""}, nullptr);
    EXPECT_TRUE(silent.IsOpen()) << "without a sound side the player opens silent";
    silent.Play();
}

}  // namespace
}  // namespace kelda
