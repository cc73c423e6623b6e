#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

// Small synthesis toolkit for the build-time sound generator: oscillators, envelopes, filtered
// noise, bells and rooms. Everything is deterministic: noise comes from a seeded generator.
namespace Veldane::Tools::Soundgen {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWO_PI = 2.0 * PI;

using Mono = std::vector<float>;

// One clip as written to disk: interleaved samples in -1..1.
struct Clip {
    std::vector<float> samples;
    int channels = 1;
};

int SamplesFor(double seconds);
double MidiToHz(double midi);
double DbToGain(double db);

// xorshift64*: tiny, fast and identical on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next();
    double Uniform();  // [0, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t state;
};

// FNV-1a of the clip name, so a clip's noise does not depend on generation order.
std::uint64_t SeedFromName(std::string_view name);

// exp(-t / tau) stepped one sample at a time by a single multiply, far cheaper than exp().
class Decay {
public:
    explicit Decay(double tauSeconds);
    double Next() {
        double v = value;
        value *= factor;
        return v;
    }

private:
    double value = 1.0;
    double factor;
};

namespace Detail {
inline constexpr int SINE_TABLE_BITS = 12;
inline constexpr int SINE_TABLE_SIZE = 1 << SINE_TABLE_BITS;
const float* SineTable();  // SINE_TABLE_SIZE + 1 entries, the last repeating the first
}  // namespace Detail

// Sine of a phase given in cycles, from a table (fast and deterministic).
inline float SinCycles(double phase) {
    double p = phase - std::floor(phase);
    double x = p * Detail::SINE_TABLE_SIZE;
    int i = static_cast<int>(x);
    double f = x - i;
    const float* t = Detail::SineTable();
    return static_cast<float>(t[i] + (t[i + 1] - t[i]) * f);
}
double PolyBlep(double t, double dt);

enum class Wave { Sine, Triangle, Saw, Square };

// Zavalishin's state-variable filter: stays stable while its cutoff moves every sample.
class Svf {
public:
    void Set(double cutoffHz, double q);
    void Process(float in);
    float low = 0.0f, band = 0.0f, high = 0.0f;  // band has unit gain at the centre

private:
    double g = 0.0, k = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double ic1 = 0.0, ic2 = 0.0;
};

enum class Filter { None, Lowpass, Bandpass, Highpass };

// A pitched oscillator with an exponential glide, vibrato and an attack/decay/release shape.
struct ToneSpec {
    double start = 0.0;     // seconds into the clip
    double duration = 0.1;  // seconds, including the release
    double freqFrom = 440.0;
    double freqTo = -1.0;        // below zero: no glide
    double glideSeconds = -1.0;  // below zero: the whole duration
    Wave wave = Wave::Sine;
    double amp = 1.0;
    double attack = 0.002;
    double decayTau = 0.0;  // exponential decay time constant; 0 holds the level
    double release = 0.01;  // linear fade at the end
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
    Filter filter = Filter::None;
    double cutoff = 2000.0;
    double cutoffTo = -1.0;  // below zero: fixed cutoff; else glides over the duration
    double q = 0.707;
};
void AddTone(Mono& out, const ToneSpec& spec);

// Filtered white noise whose cutoff glides exponentially from `cutoffFrom` to `cutoffTo`.
// Two filter stages in a row: one stage leaves so much hiss in its skirts that a "low" rumble
// still sounds bright.
struct NoiseSpec {
    double start = 0.0;
    double duration = 0.1;
    double amp = 1.0;
    double attack = 0.002;
    double decayTau = 0.0;
    double release = 0.01;
    Filter filter = Filter::Lowpass;
    double cutoffFrom = 2000.0;
    double cutoffTo = -1.0;
    double glideSeconds = -1.0;  // below zero: the whole duration
    double q = 0.707;
};
void AddNoise(Mono& out, Rng& rng, const NoiseSpec& spec);

// Two-operator FM bell: a modulator at `ratio` times the carrier, its index fading faster
// than the tone so the strike is bright and the tail pure.
struct BellSpec {
    double start = 0.0;
    double freq = 880.0;
    double duration = 0.5;
    double amp = 1.0;
    double ratio = 3.5;
    double index = 2.0;
    double decayTau = 0.2;
    double indexTau = 0.08;
};
void AddBell(Mono& out, const BellSpec& spec);

// Struck metal or wood: a few sine partials at fixed ratios, each with its own decay.
struct Partial {
    double ratio;
    double amp;
    double decayTau;
};
void AddStrike(Mono& out, double start, double baseFreq, const Partial* partials, int count, double amp);

// Schroeder room: eight damped combs in parallel, then four allpasses. `spread` offsets the
// delay lengths so a second instance gives the other stereo channel.
class Room {
public:
    Room(double size, double damping, int spread = 0);
    float Process(float in);

private:
    struct Line {
        std::vector<float> buffer;
        int pos = 0;
        float store = 0.0f;
    };
    std::vector<Line> combs;
    std::vector<Line> allpasses;
    double feedback;
    double damping;
};

// Extends the clip with silence to `seconds`, leaving room for a tail.
void PadTo(Mono& buf, double seconds);

// Mixes a room into the clip in place; the clip must already hold room for the tail.
void ApplyRoom(Mono& buf, double size, double damping, double wet);
void ApplyEcho(Mono& buf, double delaySeconds, double feedback, double wet);

// Soft saturation (tanh) after scaling the peak to 1: blasts get denser and louder for the
// same peak, without ever clipping.
void Drive(Mono& buf, double drive);

// Removes DC, fades the last few milliseconds so the clip never ends on a click, and scales
// the peak to `peakDb` dBFS.
void Finish(Mono& buf, double peakDb);

}  // namespace Veldane::Tools::Soundgen
