// What the replay tool and the tests see of a run: every dispatched event, the
// handlers it calls and what they ask of the window, one line each. Application
// reports to a Tracer when one is set; the game itself never sees it.
#pragma once

#include <cstdint>
#include <string>

namespace kelda {

class Tracer {
public:
    virtual ~Tracer() = default;
    virtual void begin_event(int64_t now, const std::string& words) = 0;
    // "call Timer1Timer", "cue MediaPlayer1", "repaint NAMES", "sleep 200", "exit 0"
    virtual void action(const std::string& line) = 0;
    virtual void end_event() = 0;
};

// The window's one way to reach the tracer; cheap when there is none.
struct TraceHook {
    Tracer* sink = nullptr;
    bool on() const { return sink != nullptr; }
    void action(const std::string& line) const {
        if (sink) sink->action(line);
    }
};

}  // namespace kelda
