// Decoding a cue: a RIFF WAVE file's bytes to the mixer's format. Used by the
// players when they open, and by the wave fuzz target. Bounded: a cue longer
// than kMaxCueSeconds, or a file larger than kMaxWaveBytes, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelda {

constexpr int kMaxCueSeconds = 5;
constexpr size_t kMaxWaveBytes = 4u << 20;
// The highest rate a cue may have: above it no real sound lies, and SDL's
// converter miscounts its buffer for rates of some millions.
constexpr int kMaxCueRate = 384000;

// Returns true and fills `samples` (mono, signed 16-bit, Mixer::kRate), or
// returns false with `error` saying why.
bool decode_wave(const void* data, size_t size, std::vector<int16_t>& samples, std::string& error);

}  // namespace kelda
