// The time the screen takes to finish a larger set's case as it loads the set:
// the file without the grain decoded and speckled (toolkit/case_layers.h), at
// each of 2, 3 and 4 times whose set ships it so, median of 15 runs each. Plain C++ and the standard library
// only, so that the same file is built natively and, with Emscripten, as
// WebAssembly that node runs (bench/run.sh), to give the module's figure too.
// Prints key=value lines, as bench/table.py reads them.
//
//   case-rebuild ASSETS_DIR
#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/window_description.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: case-rebuild ASSETS_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const kelda::WindowDescription window = kelda::parse_window_description(read(dir + "/window.txt"));
    const kelda::ComponentSpec* backdrop = kelda::case_picture(window);
    if (!backdrop) return 1;
    const kelda::CaseGrain grain(window);
    // Called through a pointer that the optimisers cannot see through, the
    // finishing stays a function of its own, as it is when the screen takes a
    // set, rather than being inlined into this main, which runs once: the
    // browser's engine (and node's) optimises a WebAssembly function only for
    // its next call, so inlined here every run would take the first, quick
    // compilation's code.
    auto* volatile finish = &kelda::load_case;
    for (const int n : kelda::kPictureScales) {
        const std::string bytes = read(dir + "/" + kelda::ungrained_picture_asset(backdrop->file, n));
        if (bytes.empty()) continue;  // a set that ships its case finished
        std::vector<double> ms;
        for (int run = 0; run < 15; ++run) {
            const auto start = std::chrono::steady_clock::now();
            kelda::Pixels out;
            std::string error;
            if (!finish(bytes, grain, n, backdrop->width, backdrop->height, out, error)) {
                std::fprintf(stderr, "case-rebuild: %s\n", error.c_str());
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("factor=%d case_ms=%.2f fastest_ms=%.2f bytes=%zu\n", n, ms[ms.size() / 2], ms.front(), bytes.size());
    }
    return 0;
}
