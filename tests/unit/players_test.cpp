// Cue players: what a request does in each state of its voice, and which
// files open. (Which wave files decode: wave_test.cpp.)
#include "desktop/mixer.h"
#include "desktop/mixer_cues.h"
#include "toolkit/player.h"
#include "toolkit/startup_error.h"
#include "toolkit/trace.h"

#include "support/scratch_dir.h"
#include "support/wave_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace kelda {
namespace {

// Checks what reaches the sound side when a cue is requested, and which files can be opened for
// it. The first test drives a Mixer directly, with constant samples, so that an output value tells
// which voices were added up. The others go through MediaPlayer, which opens its file through a
// Cues object and on Play hands back the voice number it was given. One uses files on disk and the
// mixer's cues, the other RecordingCues, which makes no sound and keeps lists.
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
    // The first render took 60 of the 100 samples, so 40 are left, at 0 to 39. A restart would
    // fill all 60 places, and a second sound on top would give 2000.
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
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a player opens it.
    std::ofstream(dir / "2.wav", std::ios::binary) << "just text";
    std::ofstream(dir / "1.wav", std::ios::binary) << testing::wave(Mixer::kRate, 1, 16, 200);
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
        // Thrown before the file is noted, so the list holds only what was accepted.
        if (file == refuse) throw StartupError("Cannot open \"" + file + "\"");
        opened.push_back(file);
        // Counted after the push: the first file gets 11, the second 12. A player that passed on a
        // number of its own would not match.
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
    // Nothing is checked after this: the call only has to return with no cues to play through.
    silent.Play();
}

}  // namespace
}  // namespace kelda
