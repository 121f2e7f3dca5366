/*
 * Plays a scripted list of events against a clock that waiting moves forward, so a run never
 * blocks on real time. push fills the script in time order, poll hands out what is already due,
 * and wait jumps the clock to the next event or to its deadline. Both advance the same cursor
 * through take.
 */
#include "toolkit/headless_backend.h"

#include <algorithm>
#include <stdexcept>

namespace kelda {

void HeadlessBackend::push(int64_t at_ms, const InputEvent& event, std::string words) {
    if (!script_.empty() && at_ms < script_.back().at) throw std::invalid_argument("events must not go back in time");
    script_.push_back({at_ms, event, std::move(words)});
    horizon_ = std::max(horizon_, at_ms);
}

// The caller must have checked that an event is left. The words pointer stays valid because
// appending to a deque moves no element.
bool HeadlessBackend::take(InputEvent& event) {
    const Scheduled& s = script_[next_++];
    event = s.event;
    event.words = s.words.empty() ? nullptr : s.words.c_str();
    return true;
}

bool HeadlessBackend::poll(InputEvent& event) {
    if (next_ == script_.size() || script_[next_].at > now_) return false;
    return take(event);
}

Backend::Wait HeadlessBackend::wait(InputEvent& event, int64_t deadline_ms) {
    if (next_ < script_.size() && (deadline_ms < 0 || script_[next_].at <= deadline_ms)) {
        // sleep_ms may already have passed the event's time, and the clock must not go back.
        now_ = std::max(now_, script_[next_].at);
        take(event);
        return Wait::Event;
    }
    // Nothing more will arrive before the deadline: a tick that would fall
    // after the last scripted moment ends the run instead.
    if (deadline_ms < 0 || deadline_ms > horizon_) return Wait::End;
    now_ = std::max(now_, deadline_ms);
    return Wait::Timeout;
}

void HeadlessBackend::show_message(const std::string& title, const std::string& text) {
    messages_.push_back(title + ": " + text);
}

}  // namespace kelda
