// The bounded headless backend of the soak and the micro-benchmarks.
#pragma once

#include "toolkit/backend.h"
#include "desktop/mixer.h"
#include "desktop/mixer_cues.h"

#include <algorithm>
#include <string>

namespace kelda::bench {

// A virtual clock and a small ring of events that a driver fills as the game
// runs: unlike the headless backend of the tests, which keeps its whole
// script, it holds nothing of what has been played, so that every allocation
// that stays alive, or is made per event, belongs to the game. Used by the
// soak's autopilot and by the micro-benchmarks.
class RingBackend : public Backend {
public:
    explicit RingBackend(int64_t horizon) : horizon_(horizon) {}

    bool push(int64_t at, const InputEvent& e) {
        if (count_ == kRing) return false;
        ring_[(head_ + count_++) % kRing] = {at, e};
        return true;
    }
    // The loop ends once it would wait past this moment with nothing to do.
    void set_horizon(int64_t at) { horizon_ = at; }
    int pending() const { return count_; }
    int64_t now_ms() override { return now_; }
    bool poll(InputEvent& event) override {
        if (!count_ || ring_[head_].at > now_) return false;
        return take(event);
    }
    Wait wait(InputEvent& event, int64_t deadline_ms) override {
        if (count_ && (deadline_ms < 0 || ring_[head_].at <= deadline_ms)) {
            now_ = std::max(now_, ring_[head_].at);
            take(event);
            return Wait::Event;
        }
        if (deadline_ms < 0 || deadline_ms > horizon_) return Wait::End;
        now_ = std::max(now_, deadline_ms);
        return Wait::Timeout;
    }
    void sleep_ms(int ms) override { now_ += ms; }
    void present(const Frame&, const Area*, int) override { ++pushes; }
    void show() override {}
    void set_hand_cursor(bool) override {}
    void show_message(const std::string& title, const std::string& text) override {
        if (first_message.empty()) first_message = title + ": " + text;
        ++messages;
    }
    Cues* cues() override { return &cues_; }

    long pushes = 0;
    int messages = 0;
    std::string first_message;

private:
    static constexpr int kRing = 512;
    struct Pending {
        int64_t at;
        InputEvent event;
    };
    bool take(InputEvent& event) {
        event = ring_[head_].event;
        head_ = (head_ + 1) % kRing;
        --count_;
        return true;
    }
    Mixer mixer_;
    MixerCues cues_{mixer_};
    Pending ring_[kRing];
    int head_ = 0, count_ = 0;
    int64_t now_ = 0, horizon_;
};

}  // namespace kelda::bench
