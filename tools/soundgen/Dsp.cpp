/*
 * Synthesizes sound by adding layers into a float buffer and then processing that buffer in place.
 * The Add functions turn seconds into sample positions, grow the buffer to fit and sum into it, so
 * layers may overlap in time. Room, echo and saturation work on what is already there and do not
 * lengthen it, so padding for a tail has to come first. Finish belongs last, because it sets the
 * final peak.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Veldane::Tools::Soundgen {

int SamplesFor(double seconds) {
    // Rounds to the nearest sample: 0.006 s is 264.6 samples and gives 265.
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

double MidiToHz(double midi) {
    // Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

std::uint64_t Rng::Next() {
    // A zero state would stay zero through these shifts, which is why the constructor replaces a
    // zero seed.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // stays below 1.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

std::uint64_t SeedFromName(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        // Without the cast, a byte above 127 would sign-extend where char is signed and give
        // another seed there.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

namespace {
// `decay` is this sample's exponential decay factor, stepped by the caller.
double Envelope(double t, double duration, double attack, double decay, double release) {
    if (t < 0.0 || t >= duration) return 0.0;
    // Attack, decay and release are multiplied, so a sound shorter than its attack plus release
    // still starts and ends near zero.
    double a = attack > 0.0 && t < attack ? t / attack : 1.0;
    double d = decay;
    double left = duration - t;
    double r = release > 0.0 && left < release ? left / release : 1.0;
    return a * d * r;
}

// Exponential glide, so equal times give equal musical intervals.
double Glide(double from, double to, double t, double glideSeconds) {
    // A target of zero or below means no glide. Otherwise 2000 to 500 passes 1000 at the halfway
    // time, and the target holds after glideSeconds.
    if (to <= 0.0 || glideSeconds <= 0.0) return from;
    double u = std::min(1.0, t / glideSeconds);
    return from * std::pow(to / from, u);
}

void ApplyFilter(Svf& svf, Filter filter, float in, float& out) {
    if (filter == Filter::None) {
        out = in;
        return;
    }
    svf.Process(in);
    out = filter == Filter::Lowpass ? svf.low : (filter == Filter::Bandpass ? svf.band : svf.high);
}

void Grow(Mono& out, int end) {
    if (static_cast<int>(out.size()) < end) out.resize(end, 0.0f);
}
}  // namespace

// After tauSeconds the product of the factors has fallen to 1/e; a tau of 0 gives factor 1, which
// holds the level.
Decay::Decay(double tauSeconds)
    : factor(tauSeconds > 0.0 ? std::exp(-1.0 / (tauSeconds * SAMPLE_RATE)) : 1.0) {}

const float* Detail::SineTable() {
    // Filled once, on the first call. The extra last entry lets SinCycles read t[i + 1] from the
    // final step when it interpolates.
    static const auto table = [] {
        std::array<float, SINE_TABLE_SIZE + 1> t{};
        for (int i = 0; i <= SINE_TABLE_SIZE; ++i)
            t[i] = static_cast<float>(std::sin(TWO_PI * i / SINE_TABLE_SIZE));
        return t;
    }();
    return table.data();
}

// Correction for a jump at the phase wrap, nonzero only within one step dt of it. It runs from 0
// to 1 just before the wrap and from -1 back to 0 after it, so a saw passes through 0 instead of
// leaping from 1 to -1.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

void Svf::Set(double cutoffHz, double q) {
    // Stays below half the sample rate, where tan() would blow up; the upper limit is 19845 Hz.
    double fc = std::clamp(cutoffHz, 10.0, SAMPLE_RATE * 0.45);
    g = std::tan(PI * fc / SAMPLE_RATE);
    k = 1.0 / std::max(0.05, q);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

// ic1 and ic2 carry the filter's state between samples, so this must run once per sample, in
// order. Set leaves them alone, which lets the cutoff move without a restart.
void Svf::Process(float in) {
    double v3 = in - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = static_cast<float>(v2);
    band = static_cast<float>(k * v1);
    high = static_cast<float>(in - k * v1 - v2);
}

void AddTone(Mono& out, const ToneSpec& s) {
    int begin = SamplesFor(s.start);
    int n = SamplesFor(s.duration);
    Grow(out, begin + n);
    double glide = s.glideSeconds < 0.0 ? s.duration : s.glideSeconds;
    double phase = 0.0;
    Svf svf;
    svf.Set(s.cutoff, s.q);
    Decay decay(s.decayTau);
    // The glide as a per-sample ratio, held once the target is reached.
    const int glideSamples = std::max(1, SamplesFor(glide));
    // Multiplying by this ratio glideSamples times lands on freqTo: 440 to 880 over 4410 samples
    // uses the 4410th root of 2.
    const double glideStep = s.freqTo > 0.0 ? std::pow(s.freqTo / s.freqFrom, 1.0 / glideSamples) : 1.0;
    double gliding = s.freqFrom;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The cutoff glides over the whole duration, whatever glideSeconds says about the pitch.
        if (s.cutoffTo > 0.0 && (i & 15) == 0) svf.Set(Glide(s.cutoff, s.cutoffTo, t, s.duration), s.q);
        double f = gliding;
        if (i < glideSamples) gliding *= glideStep;
        if (s.vibratoHz > 0.0) f *= 1.0 + s.vibratoDepth * SinCycles(s.vibratoHz * t);
        double dt = f / SAMPLE_RATE;
        double v = 0.0;
        switch (s.wave) {
            case Wave::Sine:
                v = SinCycles(phase);
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::abs(phase - 0.5);
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Square: {
                // The square also falls at half a cycle, so a phase shifted by half places a
                // second correction there, with the opposite sign.
                double half = phase + 0.5 - std::floor(phase + 0.5);
                v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(half, dt);
                break;
            }
        }
        float filtered;
        ApplyFilter(svf, s.filter, static_cast<float>(v), filtered);
        out[begin + i] +=
            static_cast<float>(filtered * s.amp * Envelope(t, s.duration, s.attack, decay.Next(), s.release));
        // Phase is accumulated rather than computed as f * t, so glide and vibrato change the
        // pitch without making the wave jump.
        phase += dt;
        phase -= std::floor(phase);
    }
}

void AddNoise(Mono& out, Rng& rng, const NoiseSpec& s) {
    int begin = SamplesFor(s.start);
    int n = SamplesFor(s.duration);
    Grow(out, begin + n);
    Svf first, second;
    Decay decay(s.decayTau);
    double glide = s.glideSeconds < 0.0 ? s.duration : s.glideSeconds;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // Retuning every 16 samples is smooth to the ear and spares most of the tan() calls.
        if ((i & 15) == 0) {
            // A cutoffTo of zero or below makes Glide return cutoffFrom, which keeps the cutoff
            // fixed.
            double cutoff = Glide(s.cutoffFrom, s.cutoffTo, t, glide);
            first.Set(cutoff, s.q);
            second.Set(cutoff, s.q);
        }
        float once, filtered;
        // Draws one random number per sample, so changing a layer's length or the order of layers
        // alters the noise of those after it on the same rng.
        ApplyFilter(first, s.filter, static_cast<float>(rng.Bipolar()), once);
        ApplyFilter(second, s.filter, once, filtered);
        out[begin + i] +=
            static_cast<float>(filtered * s.amp * Envelope(t, s.duration, s.attack, decay.Next(), s.release));
    }
}

void AddBell(Mono& out, const BellSpec& s) {
    int begin = SamplesFor(s.start);
    int n = SamplesFor(s.duration);
    Grow(out, begin + n);
    Decay decay(s.decayTau), indexDecay(s.indexTau);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double index = s.index * indexDecay.Next();
        double mod = index * SinCycles(s.freq * s.ratio * t);
        // The index is in radians but SinCycles takes cycles, hence the division: an index of 2
        // swings the phase by about 0.32 cycle.
        double v = SinCycles(s.freq * t + mod / TWO_PI);
        out[begin + i] += static_cast<float>(v * s.amp * Envelope(t, s.duration, 0.001, decay.Next(), 0.02));
    }
}

void AddStrike(Mono& out, double start, double baseFreq, const Partial* partials, int count, double amp) {
    double longest = 0.0;
    for (int p = 0; p < count; ++p) longest = std::max(longest, partials[p].decayTau);
    // After six time constants the slowest partial is down to about 0.25 percent, so a decayTau of
    // 0.08 gives 0.48 s.
    double duration = longest * 6.0;
    int begin = SamplesFor(start);
    int n = SamplesFor(duration);
    Grow(out, begin + n);
    std::vector<Decay> decays;
    for (int p = 0; p < count; ++p) decays.emplace_back(partials[p].decayTau);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = 0.0;
        for (int p = 0; p < count; ++p)
            v += partials[p].amp * decays[p].Next() * SinCycles(baseFreq * partials[p].ratio * t);
        // Each partial has already decayed by its own factor, so the shared envelope gets a decay
        // of 1 and adds only the short fades.
        out[begin + i] += static_cast<float>(v * amp * Envelope(t, duration, 0.0005, 1.0, 0.005));
    }
}

Room::Room(double size, double damping_, int spread) : damping(damping_) {
    // Eight combs of unrelated lengths: with fewer, a sharp hit comes back as an audible flutter.
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allpassLengths[] = {556, 441, 341, 225};
    for (int l : combLengths)
        combs.push_back({std::vector<float>(std::max(8, static_cast<int>(l * size)) + spread, 0.0f)});
    for (int l : allpassLengths) allpasses.push_back({std::vector<float>(l + spread, 0.0f)});
    // Gives 0.7 for size 0, 0.76 for 0.5 and at most 0.82, below 1 so that the tail dies away.
    // Larger sizes still lengthen the combs.
    feedback = 0.7 + 0.12 * std::min(1.0, size);
}

float Room::Process(float in) {
    float x = in * 0.125f;
    float sum = 0.0f;
    for (Line& c : combs) {
        // Reading the slot before overwriting it makes the delay equal the buffer length. The
        // store smooths what is fed back, so higher damping dulls each repeat further.
        float y = c.buffer[c.pos];
        c.store = static_cast<float>(y * (1.0 - damping) + c.store * damping);
        c.buffer[c.pos] = static_cast<float>(x + c.store * feedback);
        if (++c.pos == static_cast<int>(c.buffer.size())) c.pos = 0;
        sum += y;
    }
    for (Line& a : allpasses) {
        float b = a.buffer[a.pos];
        // The buffer needs the stage's input, so it is written before sum becomes the output.
        a.buffer[a.pos] = sum + b * 0.5f;
        if (++a.pos == static_cast<int>(a.buffer.size())) a.pos = 0;
        sum = b - sum;
    }
    return sum;
}

void PadTo(Mono& buf, double seconds) {
    Grow(buf, SamplesFor(seconds));
}

void ApplyRoom(Mono& buf, double size, double damping, double wet) {
    Room room(size, damping);
    // The dry part drops by half the wet amount: wet 0.2 keeps 0.9 of the input.
    for (float& x : buf) x = static_cast<float>(x * (1.0 - wet * 0.5) + room.Process(x) * wet);
}

void ApplyEcho(Mono& buf, double delaySeconds, double feedback, double wet) {
    // At least one sample, since a zero delay would leave the line empty and the modulo dividing
    // by zero.
    int d = std::max(1, SamplesFor(delaySeconds));
    std::vector<float> line(d, 0.0f);
    int pos = 0;
    for (float& x : buf) {
        float delayed = line[pos];
        line[pos] = static_cast<float>(x + delayed * feedback);
        pos = (pos + 1) % d;
        x = static_cast<float>(x + delayed * wet);
    }
}

void Drive(Mono& buf, double drive) {
    float peak = 0.0f;
    for (float x : buf) peak = std::max(peak, std::abs(x));
    // Silence has no peak to divide by and is left as it is.
    if (peak <= 0.0f) return;
    const double norm = std::tanh(drive);
    // Dividing by tanh(drive) brings the loudest sample out at exactly full scale, while quieter
    // ones are lifted towards it.
    for (float& x : buf) x = static_cast<float>(std::tanh(drive * x / peak) / norm);
}

void Finish(Mono& buf, double peakDb) {
    // One-pole DC blocker: an offset would waste headroom and thump when the voice starts.
    double prevIn = 0.0, prevOut = 0.0;
    for (float& x : buf) {
        double y = x - prevIn + 0.9995 * prevOut;
        prevIn = x;
        prevOut = y;
        x = static_cast<float>(y);
    }
    int fade = std::min(static_cast<int>(buf.size()), SamplesFor(0.006));
    // Runs backwards from the end: i = 0 silences the last sample. The fade is cut to the buffer's
    // length for very short clips.
    for (int i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / fade;
    // Measured after the DC blocker and the fade, since both can change the peak; -3 dB then
    // scales it to about 0.708.
    float peak = 0.0f;
    for (float x : buf) peak = std::max(peak, std::abs(x));
    if (peak <= 0.0f) return;
    float gain = static_cast<float>(DbToGain(peakDb) / peak);
    for (float& x : buf) x *= gain;
}

}  // namespace Veldane::Tools::Soundgen
