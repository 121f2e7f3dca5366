// The headless platform: a virtual clock that moves only when the loop waits
// or pauses, scripted input with arrival times, and a frame in memory. The
// replay tool, the tests and the fuzz targets run the game's very loop on it.
#pragma once

#include "toolkit/backend.h"

#include <deque>
#include <string>
#include <vector>

namespace kelda {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;

    // Schedules an event to arrive at `at_ms` (never before an earlier one).
    void push(int64_t at_ms, const InputEvent& event, std::string words = {});
    // Lets time run to `at_ms` at least: the run ends only after it.
    void run_until(int64_t at_ms) { horizon_ = std::max(horizon_, at_ms); }

    int64_t now_ms() override { return now_; }
    bool poll(InputEvent& event) override;
    Wait wait(InputEvent& event, int64_t deadline_ms) override;
    void sleep_ms(int ms) override { now_ += ms; }
    void present(const Frame&, const Area*, int) override {}
    void show() override {}
    int factor() const override { return factor_; }
    // The factor the window is shown at, as a desktop's screen would choose it.
    void set_factor(int factor) { factor_ = factor; }
    void set_hand_cursor(bool hand) override { hand_cursor_ = hand; }
    void show_message(const std::string& title, const std::string& text) override;
    Cues* cues() override { return nullptr; }

    bool hand_cursor() const { return hand_cursor_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    struct Scheduled {
        int64_t at;
        InputEvent event;
        std::string words;
    };
    bool take(InputEvent& event);

    std::deque<Scheduled> script_;  // kept whole: events point at their words
    size_t next_ = 0;
    int64_t now_ = 0;
    int64_t horizon_ = 0;
    bool hand_cursor_ = false;
    int factor_ = 1;
    std::vector<std::string> messages_;
};

}  // namespace kelda
