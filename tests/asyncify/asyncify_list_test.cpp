// The web edition's module can hand the thread back to the browser (and be
// resumed) only through the functions that src/web/asyncify_only.txt lists:
// a call that waits, pauses or opens a cue through any other function hangs
// the page. This plays every golden script on a headless backend that, at
// each such call, takes the real call stack. The loop, the form and the rules
// are built into this test without optimisation and without inlining, so
// that every function on the way is a frame of its own whatever the
// optimiser of a build would make of it; each frame of the project's src/
// must match a line of the list, and one that does not is named.
#include "assets/embedded.h"
#include "main.h"
#include "replay/script.h"
#include "toolkit/application.h"
#include "toolkit/cues.h"
#include "toolkit/headless_backend.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelda::testing {
namespace {

struct Frame {
    std::string function, file;
    int line = 0;
};

backtrace_state* stack_reader() {
    static backtrace_state* state = backtrace_create_state(nullptr, 0, nullptr, nullptr);
    return state;
}

std::string demangled(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : name;
    std::free(plain);
    return out;
}

// The stack of the caller, innermost first: each frame's function by its
// symbol (with nothing inlined, a frame's code is its function's own), and
// where it stands from the debug information.
std::vector<Frame> call_stack() {
    std::vector<Frame> frames;
    auto on_frame = [](void* data, uintptr_t pc, const char* file, int line, const char*) {
        Frame f{"?", file ? file : "", line};
        auto on_symbol = [](void* named, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
            if (symbol) *static_cast<std::string*>(named) = demangled(symbol);
        };
        backtrace_syminfo(stack_reader(), pc, on_symbol, [](void*, const char*, int) {}, &f.function);
        static_cast<std::vector<Frame>*>(data)->push_back(std::move(f));
        return 0;
    };
    backtrace_full(stack_reader(), 1, on_frame, [](void*, const char*, int) {}, &frames);
    return frames;
}

// A function's name without its template arguments, parameters and
// return type ("std::__invoke_impl", "TForm1::TForm1"): whose it is.
std::string qualified_name(const std::string& function) {
    std::string plain;
    int depth = 0;
    for (const char c : function) {
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (!depth) plain += c;
    }
    plain = plain.substr(0, plain.find('('));
    const size_t space = plain.rfind(' ');
    return space == std::string::npos ? plain : plain.substr(space + 1);
}

// The list's patterns: '*' for any text, '#' to the line's end a comment.
std::vector<std::string> listed_patterns() {
    std::ifstream in(KELDA_ASYNCIFY_LIST);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t\r");
        if (first != std::string::npos) out.push_back(line.substr(first, last - first + 1));
    }
    return out;
}

bool matches(const std::string& pattern, const std::string& name) {
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The headless backend whose wait, pause and cue opening (the calls that
// the web's backend hands the thread back from) each take the stack.
class StackWatch : public HeadlessBackend, public Cues {
public:
    struct Seen {
        std::string call, script;
        std::vector<Frame> frames;  // the project's own, the caller of the call first
    };
    std::string script;
    std::vector<Seen> seen;

    Wait wait(InputEvent& event, int64_t deadline_ms) override {
        take("wait");
        return HeadlessBackend::wait(event, deadline_ms);
    }
    void sleep_ms(int ms) override {
        take("sleep_ms");
        HeadlessBackend::sleep_ms(ms);
    }
    Cues* cues() override { return this; }
    int open(const std::vector<std::string>&, const std::string&) override {
        take("open");
        return 0;
    }
    void play(int) override {}

private:
    void take(const char* call) {
        Seen s{call, script, {}};
        // From the caller of this backend out to the loop's outermost frame.
        const std::vector<Frame> stack = call_stack();
        size_t from = 0, to = 0;
        for (size_t i = 0; i < stack.size(); ++i) {
            const std::string name = qualified_name(stack[i].function);
            if (name.rfind("kelda::testing::", 0) == 0 && !to) from = i + 1;
            if (name.rfind("kelda::Application::", 0) == 0) to = i + 1;
        }
        for (size_t i = from; i < to; ++i)
            if (qualified_name(stack[i].function).rfind("std::", 0) != 0) s.frames.push_back(stack[i]);
        seen.push_back(std::move(s));
    }
};

// A file of the project by its path from the project's folder.
std::string project_path(const std::string& file) {
    const std::string root = KELDA_SOURCE_DIR "/";
    return file.rfind(root, 0) == 0 ? file.substr(root.size()) : file;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AsyncifyList, NamesEveryFunctionBetweenTheLoopAndAPause) {
    const std::vector<std::string> patterns = listed_patterns();
    ASSERT_FALSE(patterns.empty()) << "no patterns in " KELDA_ASYNCIFY_LIST;

    std::vector<StackWatch::Seen> seen;
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(KELDA_REPLAY_DIR))
        if (entry.path().extension() == ".script") scripts.push_back(entry.path());
    ASSERT_FALSE(scripts.empty());
    for (const std::filesystem::path& path : scripts) {
        std::vector<replay::ScriptLine> lines;
        replay::ScriptError error;
        ASSERT_TRUE(replay::parse_script(read_text(path), lines, error)) << path << ": " << error.message();
        StackWatch run;
        run.script = path.stem().string();
        for (const replay::ScriptLine& line : lines) {
            if (line.idle) run.run_until(line.at);
            else run.push(line.at, line.event, line.words);
        }
        Application app(run, embedded_assets());
        TForm1 form(app);
        app.open_players({""});
        app.run(form);
        seen.insert(seen.end(), run.seen.begin(), run.seen.end());
    }

    // Each function missing from the list, with one stack that it stood on.
    std::map<std::string, const StackWatch::Seen*> missing;
    std::set<std::string> calls;
    for (const StackWatch::Seen& s : seen) {
        ASSERT_FALSE(s.frames.empty()) << "a stack at " << s.call << " that does not reach the loop";
        calls.insert(s.call);
        for (const Frame& f : s.frames) {
            bool listed = false;
            for (const std::string& p : patterns) listed = listed || matches(p, f.function);
            if (!listed) missing.emplace(f.function, &s);
        }
    }
    // The runs went through every kind of call: the test looked at something.
    EXPECT_EQ(calls, (std::set<std::string>{"wait", "sleep_ms", "open"}));
    for (const auto& [function, seen] : missing) {
        std::string stack;
        for (const Frame& f : seen->frames)
            stack += "\n    " + f.function +
                     (f.file.empty() ? "" : "  (" + project_path(f.file) + ":" + std::to_string(f.line) + ")");
        ADD_FAILURE() << function << " stands between the loop and a call that hands the thread back to the "
                      << "browser (" << seen->call << ", script " << seen->script
                      << "), but no line of src/web/asyncify_only.txt matches it: list it there, or the web "
                      << "edition hangs there. The stack:" << stack;
    }
}

}  // namespace
}  // namespace kelda::testing
