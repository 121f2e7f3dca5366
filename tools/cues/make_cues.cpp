// kelda-make-cues: synthesizes Kelda's two sound cues.
//
//   kelda-make-cues STEP.wav TOSS.wav
//
// STEP.wav (the game's "2.wav") is the step cue: a short, dry tick like the
// click of a little piezo speaker stepping a liquid-crystal game along.
// TOSS.wav (the game's "1.wav") is the toss cue: a brighter blip that glides
// upward, as the food flies up from the pan.
//
// Both are mono 16-bit PCM at 44100 Hz, fade in and out to silence so that
// neither end clicks, and peak at -6 dBFS. The step cue (30 ms) is over
// before the next 50 ms step asks for it again; the toss cue (80 ms) may
// still sound at the next toss, which its player then ignores, so nothing
// piles up.
//
// The output is the same bytes on every machine: the synthesis uses only
// IEEE double arithmetic (+, -, *, /; no library maths, whose last bits may
// differ between C libraries) and is built without fused multiply-add.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int kRate = 44100;
const double kPi = 3.14159265358979323846;
const double kPeak = 0.5; // -6 dBFS

// sin(2 pi * cycles), from a polynomial: accurate to about 1e-13, plenty for
// 16-bit samples, and free of the C library.
double sine_cycles(double cycles) {
    double f = cycles - double(static_cast<long long>(cycles));
    if (f < 0) f += 1.0;
    // Fold into [-1/4, 1/4] of a cycle, where the series converges fast.
    if (f > 0.5) f -= 1.0;          // [-1/2, 1/2]
    if (f > 0.25) f = 0.5 - f;      // sin(pi - x) = sin x
    else if (f < -0.25) f = -0.5 - f;
    const double x = 2.0 * kPi * f; // [-pi/2, pi/2]
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// A smooth rise from 0 to 1 over u in [0, 1] (half a cosine wave), flat
// at both ends so that a fade made of it has no corner.
double ease(double u) {
    if (u <= 0) return 0;
    if (u >= 1) return 1;
    return 0.5 - 0.5 * sine_cycles(u * 0.5 + 0.25);
}

double power(double base, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i) r *= base;
    return r;
}

int samples_for(double seconds) { return int(seconds * kRate + 0.5); }

// The step cue: 30 ms. A soft square-ish tone (fundamental and a little of
// its third harmonic, as a piezo disc sounds) at 1.9 kHz, struck with a
// 1.5 ms fade-in and dying away at once, with a faint lower partial that gives
// the tick some body instead of a bare beep.
std::vector<double> step_cue() {
    const int n = samples_for(0.030);
    const double attack = 0.0015;
    std::vector<double> out(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double left = 1.0 - double(i) / double(n - 1); // 1 .. 0
        const double env = ease(t / attack) * power(left, 5);
        const double f = 1900.0;
        const double tone = sine_cycles(f * t) + 0.28 * sine_cycles(3 * f * t) +
                            0.35 * sine_cycles(0.5 * f * t) * power(left, 3);
        out[size_t(i)] = env * tone;
    }
    return out;
}

// The toss cue: 80 ms. A bright tone gliding up from 1050 Hz to 2100 Hz
// (fast at first, settling at the top), with second and third harmonics for
// its edge; it fades in over 4 ms, holds, and fades out over its last 30 ms.
std::vector<double> toss_cue() {
    const int n = samples_for(0.080);
    const double duration = double(n - 1) / kRate;
    const double attack = 0.004, release = 0.030;
    const double f0 = 1050.0, f1 = 2100.0;
    std::vector<double> out(size_t(n), 0.0);
    double phase = 0; // in cycles, so that the glide stays continuous
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double u = t / duration;                       // 0 .. 1
        const double glide = 1.0 - power(1.0 - u, 3);        // ease-out
        const double f = f0 + (f1 - f0) * glide;
        const double env = ease(t / attack) * ease((duration - t) / release) * (1.0 - 0.3 * u);
        const double tone = sine_cycles(phase) + 0.30 * sine_cycles(2 * phase) +
                            0.12 * sine_cycles(3 * phase);
        out[size_t(i)] = env * tone;
        phase += f / kRate;
        phase -= double(static_cast<long long>(phase));
    }
    return out;
}

// Scales the sound so that its loudest sample is at kPeak of full scale and
// rounds it to 16-bit samples.
std::vector<int16_t> to_pcm(const std::vector<double>& sound) {
    double peak = 0;
    for (double s : sound) peak = s < 0 ? (-s > peak ? -s : peak) : (s > peak ? s : peak);
    std::vector<int16_t> pcm;
    pcm.reserve(sound.size());
    for (double s : sound) {
        const double v = s / peak * kPeak * 32767.0;
        pcm.push_back(int16_t(v < 0 ? -static_cast<long>(-v + 0.5) : static_cast<long>(v + 0.5)));
    }
    return pcm;
}

void put16(std::string& b, unsigned v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A RIFF WAVE file: one "fmt " chunk (PCM, mono, 16 bits) and one "data" chunk.
bool write_wave(const std::string& path, const std::vector<int16_t>& pcm) {
    const uint32_t data_bytes = uint32_t(pcm.size() * 2);
    std::string b;
    b += "RIFF";
    put32(b, 36 + data_bytes);
    b += "WAVE";
    b += "fmt ";
    put32(b, 16);
    put16(b, 1);              // PCM
    put16(b, 1);              // mono
    put32(b, kRate);
    put32(b, kRate * 2);      // bytes per second
    put16(b, 2);              // bytes per frame
    put16(b, 16);             // bits per sample
    b += "data";
    put32(b, data_bytes);
    for (int16_t s : pcm) put16(b, uint16_t(s));
    std::ofstream file(path, std::ios::binary);
    file.write(b.data(), std::streamsize(b.size()));
    return bool(file.flush());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelda-make-cues STEP.wav TOSS.wav\n");
        return 2;
    }
    const std::string paths[2] = {argv[1], argv[2]};
    const std::vector<double> sounds[2] = {step_cue(), toss_cue()};
    for (int i = 0; i < 2; ++i)
        if (!write_wave(paths[i], to_pcm(sounds[i]))) {
            std::fprintf(stderr, "kelda-make-cues: cannot write %s\n", paths[i].c_str());
            return 1;
        }
    return 0;
}
