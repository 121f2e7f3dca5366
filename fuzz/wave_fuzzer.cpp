// Wave fuzz target: any bytes handed to the cue decoder that the players open
// their files with. It must either give a cue within its bounds or refuse
// with a message; a crash, a hang or a runaway allocation (the campaign runs
// with a small -malloc_limit_mb) is a fault.
#include "desktop/mixer.h"
#include "desktop/wave.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int16_t> samples;
    std::string error;
    const bool opened = kelda::decode_wave(data, size, samples, error);
    // Resampling a cue of the longest allowed length from a low rate may round up a little.
    const size_t most = static_cast<size_t>(kelda::Mixer::kRate) * (kelda::kMaxCueSeconds + 1);
    if (opened && (samples.empty() || samples.size() > most)) {
        std::fprintf(stderr, "decode_wave opened a cue of %zu samples\n", samples.size());
        std::abort();
    }
    if (!opened && error.empty()) {
        std::fprintf(stderr, "decode_wave refused without saying why\n");
        std::abort();
    }
    return 0;
}
