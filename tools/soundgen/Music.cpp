/*
 * Turns a track written as text, a melody and one chord for each bar, into a normalised stereo
 * clip that loops. RenderTrack drives it all: it parses both texts, checks that their bar counts
 * agree, then renders the lead, the accompaniment, the optional sea and the reverb into one
 * LoopMix. Each stage adds to that mix, so the order matters: the reverb has to hear the finished
 * dry mix, and the peak is measured after it. One random generator, seeded from the track's name,
 * is handed through the stages, so a change in one alters the random details of those after it.
 */
#include "Music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

namespace Veldane::Tools::Soundgen {

namespace {
// The bar is 6/8. The parser's bar checks, the drum and shaker patterns and the length of an
// eighth all rest on this number, and the accompaniment patterns are written out for six.
constexpr int EIGHTHS_PER_BAR = 6;

double Frac(double x) {
    return x - std::floor(x);
}

// Reads one letter with an optional sharp or flat and moves the position past what it used.
// Whatever follows is left for the caller to judge, such as an octave or a chord suffix. If there
// is no letter from A to G it returns false without moving.
bool ParsePitchClass(const std::string& tok, std::size_t& at, int& pc) {
    // Indexed from the letter A but counted in semitones from C, which is why the table starts at
    // 9.
    static const int LETTER_PC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (at >= tok.size() || tok[at] < 'A' || tok[at] > 'G') return false;
    pc = LETTER_PC[tok[at] - 'A'];
    ++at;
    if (at < tok.size() && tok[at] == '#') {
        pc = (pc + 1) % 12;
        ++at;
    } else if (at < tok.size() && tok[at] == 'b') {
        // Adding 11 steps down a semitone without going negative: D flat is (2 + 11) % 12 = 1.
        pc = (pc + 11) % 12;
        ++at;
    }
    return true;
}

// Accepts one to three digits and nothing else, so signs and spaces fail, and stoi can neither
// overflow nor throw. Zero passes, so a caller that needs at least 1 must check for it.
bool ParseCount(const std::string& text, int& value) {
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(text);
    return true;
}

// A track is one loop, so every voice is mixed in modulo its length: a note still ringing at
// the end wraps into the start, which is what makes the loop seamless.
class LoopMix {
public:
    // The length must be at least 1, since Add divides by it to find its place in the loop.
    explicit LoopMix(int length_) : length(length_), left(length_, 0.0f), right(length_, 0.0f) {}

    void Add(const Mono& voice, int start, double gain, double pan) {
        // Equal-power panning: -1 gives an angle of 0 and the left side only, 0 gives about 0.707
        // on both sides, and 1 gives the right side only. The summed power stays the same wherever
        // the voice is placed.
        double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * PI / 4.0;
        float gl = static_cast<float>(gain * std::cos(angle)),
              gr = static_cast<float>(gain * std::sin(angle));
        // The start may be negative, because timing jitter can ask for a moment just before zero.
        // With a length of 1000, a start of -3 becomes 997.
        int at = ((start % length) + length) % length;
        for (float v : voice) {
            left[at] += v * gl;
            right[at] += v * gr;
            // A voice longer than the loop goes round more than once and adds onto itself, so no
            // length is too long.
            if (++at == length) at = 0;
        }
    }

    int length;
    std::vector<float> left, right;
};

Mono RenderReed(double freq, double seconds, double vel, Rng& rng) {
    const double release = 0.08;
    Mono out(SamplesFor(seconds + release));
    // Random starting phases keep the three oscillators from lining up the same way on every note,
    // which would give each the same attack.
    double p1 = rng.Uniform(), p2 = rng.Uniform(), p3 = rng.Uniform(), trem = rng.Uniform();
    // The saws are tuned 0.17% above and below the note, so they beat slowly against each other:
    // at 440 Hz about 1.5 times a second.
    const double d1 = freq * 1.0017 / SAMPLE_RATE, d2 = freq * 0.9983 / SAMPLE_RATE, d3 = freq / SAMPLE_RATE;
    Svf lp;
    // The cutoff follows the pitch so high notes keep their overtones: 440 Hz gives 3000, and the
    // cap of 4500 is reached at 740 Hz.
    lp.Set(std::min(4500.0, freq * 5.0 + 800.0), 0.7);
    Decay settle(0.12);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double saw1 = 2.0 * p1 - 1.0 - PolyBlep(p1, d1);
        double saw2 = 2.0 * p2 - 1.0 - PolyBlep(p2, d2);
        // The square jumps twice in each cycle, up at 0 and down at 0.5, so it needs two
        // corrections where a saw needs one. Leaving one out would bring back aliasing on that
        // edge.
        double sq = (p3 < 0.5 ? 1.0 : -1.0) + PolyBlep(p3, d3) - PolyBlep(Frac(p3 + 0.5), d3);
        lp.Process(static_cast<float>(0.4 * saw1 + 0.4 * saw2 + 0.25 * sq));
        double env = std::min(1.0, t / 0.015) * (0.75 + 0.25 * settle.Next());
        // The fade starts when the note's time is up and reaches zero after the release, which is
        // exactly the extra length given to the buffer. Changing one without the other would cut
        // the note off with a click or leave silence.
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        // The bellows never hold quite still.
        double tremolo = 1.0 + 0.05 * SinCycles(5.0 * t + trem);
        out[i] = static_cast<float>(lp.low * env * tremolo * vel);
        p1 = Frac(p1 + d1);
        p2 = Frac(p2 + d2);
        p3 = Frac(p3 + d3);
    }
    return out;
}

Mono RenderWhistle(double freq, double seconds, double vel, Rng& rng) {
    const double release = 0.1;
    Mono out(SamplesFor(seconds + release));
    Svf breath;
    // The noise is filtered around twice the note's frequency, so the breath follows the melody
    // and does not sound like a separate hiss.
    breath.Set(freq * 2.0, 1.5);
    double phase = 0.0;
    Decay scoop(0.03), puff(0.1), settle(0.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // A player scoops up into the note and lets vibrato bloom only once it is held.
        double f = freq * (1.0 - 0.015 * scoop.Next());
        // The vibrato depth is zero for the first 0.15 s and grows to 0.5% at 0.35 s, so quick
        // notes stay straight.
        double depth = 0.005 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        f *= 1.0 + depth * SinCycles(5.2 * t);
        double tone = SinCycles(phase) + 0.12 * SinCycles(2.0 * phase) + 0.04 * SinCycles(3.0 * phase);
        breath.Process(static_cast<float>(rng.Bipolar()));
        double air = breath.band * (0.05 * puff.Next() + 0.015);
        double env = std::min(1.0, t / 0.03) * (0.85 + 0.15 * settle.Next());
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        out[i] = static_cast<float>((tone + air) * env * vel);
        // The phase is built up step by step because the pitch keeps moving. Computing it from the
        // time and the current pitch would make it jump and crackle.
        phase = Frac(phase + f / SAMPLE_RATE);
    }
    return out;
}

// Plucked string (Karplus-Strong): a burst of noise circulating in a tuned, lossy delay line.
Mono RenderPluck(double freq, double seconds, double vel, Rng& rng, double brightness) {
    const double release = 0.25;
    Mono out(SamplesFor(seconds + release));
    const double period = SAMPLE_RATE / freq;
    const double delay = period - 0.5;  // the two-tap average adds half a sample
    // The furthest read looks back delay + 1 samples and blends two neighbours. A delay of 99.5
    // gives a size of 103, while the oldest sample needed is 101 back, so reads stay clear of the
    // slot about to be written.
    const int size = static_cast<int>(delay) + 4;
    // Low strings ring longer: up to 2.2 s at 180 Hz and below, down to 0.6 s from 1140 Hz upward.
    const double ringSeconds = std::clamp(2.5 - freq / 600.0, 0.6, 2.2);
    // The burst goes round freq times a second, so after ringSeconds this factor has been applied
    // ringSeconds * freq times and the level is down to a thousandth, or -60 dB. It must stay
    // below 1 or the string would never die.
    const double loss = std::pow(10.0, -3.0 / (ringSeconds * freq));

    // One period of noise fills the delay line once. The frequency must not exceed the sample
    // rate, or the burst would be empty and the mean below would divide by zero.
    std::vector<double> burst(static_cast<std::size_t>(period));
    double lp = 0.0, mean = 0.0;
    for (double& b : burst) {
        // A one-pole low-pass on the noise: a brightness of 1 leaves it as it is and smaller
        // values dull the pluck. The lead uses 0.6 and the arpeggio 0.45.
        lp += brightness * (rng.Bipolar() - lp);
        b = lp;
        mean += lp;
    }
    mean /= static_cast<double>(burst.size());
    for (double& b : burst) b -= mean;  // no DC: it would circulate forever

    std::vector<double> line(size, 0.0);
    auto tap = [&](double pos) {
        // Adding four whole lengths keeps the position positive, since write minus the delay is
        // often below zero and fmod would keep the sign.
        pos = std::fmod(pos + size * 4.0, static_cast<double>(size));
        int i0 = static_cast<int>(pos);
        double f = pos - i0;
        return line[i0] * (1.0 - f) + line[(i0 + 1) % size] * f;
    };
    int write = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double excite = i < burst.size() ? burst[i] : 0.0;
        // Averaging two neighbouring reads takes a little off the high frequencies on every trip,
        // so the tone mellows as it rings. Both reads come before this sample is stored.
        double y = excite + loss * 0.5 * (tap(write - delay) + tap(write - delay - 1.0));
        line[write] = y;
        write = (write + 1) % size;
        double env = t > seconds ? std::max(0.0, 1.0 - (t - seconds) / release) : 1.0;
        out[i] = static_cast<float>(y * env * vel * 2.0);
    }
    return out;
}

// Needs no generator, so the same arguments give the same samples. The bell rings 0.8 s past its
// written length, up to 1.4 s in all: a 0.3 s note lasts 1.1 s, and anything from 0.6 s up gets
// the cap.
Mono RenderBell(double freq, double seconds, double vel) {
    Mono out;
    AddBell(out, {.freq = freq,
                  .duration = std::min(1.4, seconds + 0.8),
                  .amp = vel,
                  .ratio = 3.5,
                  .index = 1.2,
                  .decayTau = 0.45,
                  .indexTau = 0.04});
    return out;
}

// The 0.7 s release is twice the attack, so a chord is still fading while the next one swells and
// the two crossfade across the bar line.
Mono RenderPad(double freq, double seconds, double vel, Rng& rng) {
    const double attack = 0.35, release = 0.7;
    Mono out(SamplesFor(seconds + release));
    double p1 = rng.Uniform(), p2 = rng.Uniform();
    const double d1 = freq * 1.003 / SAMPLE_RATE, d2 = freq * 0.997 / SAMPLE_RATE;
    Svf lp;
    lp.Set(1100.0, 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = (2.0 * p1 - 1.0 - PolyBlep(p1, d1)) + (2.0 * p2 - 1.0 - PolyBlep(p2, d2));
        lp.Process(static_cast<float>(0.5 * v));
        double env = std::min(1.0, t / attack);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        out[i] = static_cast<float>(lp.low * env * vel);
        p1 = Frac(p1 + d1);
        p2 = Frac(p2 + d2);
    }
    return out;
}

Mono RenderBass(double freq, double seconds, double vel) {
    const double release = 0.06;
    Mono out(SamplesFor(seconds + release));
    double phase = 0.0;
    Decay thump(0.08), ring(0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = SinCycles(phase) + 0.35 * SinCycles(2.0 * phase) + 0.12 * SinCycles(3.0 * phase);
        // Three parts multiply here: a 6 ms fade-in against clicks, a short extra push at the
        // front, and a long decay that makes held notes sink.
        double env = std::min(1.0, t / 0.006) * (0.6 + 0.4 * thump.Next()) * ring.Next();
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
        out[i] = static_cast<float>(v * env * vel);
        phase = Frac(phase + freq / SAMPLE_RATE);
    }
    return out;
}

// A frame drum: a skin whose pitch drops as it settles, and the slap of the hand.
Mono RenderDrum(double vel, Rng& rng) {
    Mono out(SamplesFor(0.45));
    double phase = 0.0, lp = 0.0;
    Decay drop(0.03), skin(0.16), slap(0.012);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch starts near 130 Hz and settles towards 62 as the drop dies away.
        double f = 62.0 + 68.0 * drop.Next();
        lp += 0.3 * (rng.Bipolar() - lp);
        double v = SinCycles(phase) * skin.Next() + 0.35 * lp * slap.Next();
        out[i] = static_cast<float>(v * vel * std::min(1.0, t / 0.001));
        phase = Frac(phase + f / SAMPLE_RATE);
    }
    return out;
}

Mono RenderShaker(double vel, Rng& rng) {
    Mono out(SamplesFor(0.12));
    Svf hp;
    hp.Set(6000.0, 0.7);
    Decay decay(0.025);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The 6 ms rise softens the start of the grain, so the shaker swishes where a bare noise
        // burst would tick.
        double t = static_cast<double>(i) / SAMPLE_RATE;
        hp.Process(static_cast<float>(rng.Bipolar()));
        out[i] = static_cast<float>(hp.high * vel * std::min(1.0, t / 0.006) * decay.Next());
    }
    return out;
}

// The reed and whistle are held for slightly less than the written length, so repeated notes are
// told apart; their releases then ring past it. A 0.5 s reed note is held for 0.45 s and is silent
// at 0.53 s. The plucked and struck sounds get the full length.
Mono RenderLead(Lead lead, double midi, double eighthsSeconds, double vel, Rng& rng) {
    double freq = MidiToHz(midi);
    switch (lead) {
        case Lead::Reed:
            return RenderReed(freq, eighthsSeconds * 0.9, vel, rng);
        case Lead::Whistle:
            return RenderWhistle(freq, eighthsSeconds * 0.95, vel, rng);
        case Lead::Pluck:
            return RenderPluck(freq, eighthsSeconds, vel, rng, 0.6);
        case Lead::Bell:
            return RenderBell(freq, eighthsSeconds, vel);
    }
    return {};
}

// Chord tones placed in G3..F#4 so the accompaniment moves by small steps, not leaps.
std::vector<int> Voicing(const Chord& c) {
    std::vector<int> notes;
    int intervals[] = {0, c.minor ? 3 : 4, 7, 10};
    // Each tone is folded into the twelve notes from 55 (G3) up. For C major the root gives 55 +
    // 17 % 12 = 60, the third 64 and the fifth 55, which sort to G3, C4, E4. The 24 keeps the
    // remainder from going negative.
    for (int k = 0; k < (c.seventh ? 4 : 3); ++k)
        notes.push_back(55 + ((c.rootPitchClass + intervals[k] - 7 + 24) % 12));
    std::sort(notes.begin(), notes.end());
    return notes;
}

int BassRoot(const Chord& c) {
    // The root is folded into the twelve notes from 40 up: C gives 40 + 8 = 48.
    return 40 + (c.rootPitchClass - 4 + 12) % 12;
}  // E2..D#3

// The sea: filtered noise swelling a whole number of times per loop, so it loops too.
void AddSea(LoopMix& mix, double gain, Rng& rng) {
    const int n = mix.length;
    std::vector<float> noise(n);
    for (float& v : noise) v = static_cast<float>(rng.Bipolar());
    double loopSeconds = static_cast<double>(n) / SAMPLE_RATE;
    // Swells last about 7 s each, rounded to a whole count: a 20 s loop gets 3. A loop too short
    // for one still gets one.
    int swells = std::max(1, static_cast<int>(std::lround(loopSeconds / 7.0)));
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<float>& target = channel == 0 ? mix.left : mix.right;
        Svf lp;
        double offset = channel * 0.15;
        // Two passes: the first only settles the filter, so the second starts as the loop ends.
        for (int pass = 0; pass < 2; ++pass) {
            double swell = 0.0;
            for (int i = 0; i < n; ++i) {
                // The filter is retuned every 32 samples, which is often enough for such a slow
                // swell. Sample 0 is included, so both passes start with the right setting.
                if ((i & 31) == 0) {
                    double cycle = Frac(static_cast<double>(swells) * i / n + offset);
                    swell = std::pow(0.5 - 0.5 * std::cos(TWO_PI * cycle), 1.5);
                    lp.Set(250.0 + 700.0 * swell, 0.6);
                }
                // The right channel reads the same noise from half a loop further on, so the two
                // sides sound unrelated without a second noise buffer.
                lp.Process(noise[(i + channel * n / 2) % n]);
                if (pass == 1) target[i] += static_cast<float>(lp.low * gain * (0.2 + 0.8 * swell));
            }
        }
    }
}

void AddReverb(LoopMix& mix, double wet) {
    const int n = mix.length;
    // Both rooms get the same mono input, so the differing last argument is what makes their
    // outputs differ and gives the reverb its width.
    Room roomL(0.85, 0.4, 0), roomR(0.85, 0.4, 23);
    std::vector<float> wetL(n), wetR(n);
    // The room is first fed the end of the loop, so its tail carries over the seam; its echoes
    // die far below hearing within a few seconds, so that much lead-in is enough.
    const int warmUp = std::min(n, SamplesFor(4.0));
    // Negative steps read the end of the loop, so -1 is sample n - 1, and only feed the rooms.
    // Output is kept from 0 on.
    for (int k = -warmUp; k < n; ++k) {
        int i = k < 0 ? k + n : k;
        float in = 0.5f * (mix.left[i] + mix.right[i]);
        float l = roomL.Process(in), r = roomR.Process(in);
        if (k >= 0) {
            wetL[i] = l;
            wetR[i] = r;
        }
    }
    for (int i = 0; i < n; ++i) {
        mix.left[i] += static_cast<float>(wetL[i] * wet);
        mix.right[i] += static_cast<float>(wetR[i] * wet);
    }
}

// The band repeats itself: the same chord stab or drum hit is rendered once and mixed in
// wherever it recurs, at that hit's own strength. It keeps generation to a second or two.
class VoiceCache {
public:
    // Together with the note and a variant number, the kind forms the key. The key has to cover
    // whatever changes the rendered sound; anything left out of it would bring back the first
    // version rendered.
    enum Kind { BASS, STAB, PLUCK, PAD, DRUM, SHAKER };
    template <class Render>
    const Mono& Get(Kind kind, int midi, int variant, Render render) {
        auto key = std::make_tuple(static_cast<int>(kind), midi, variant);
        auto found = voices.find(key);
        // The render runs only on a miss, so random numbers are drawn only then. The returned
        // reference stays good as more voices are added, because a map does not move its entries.
        if (found == voices.end()) found = voices.emplace(key, render()).first;
        return found->second;
    }

private:
    std::map<std::tuple<int, int, int>, Mono> voices;
};

void AddAccompaniment(const TrackSpec& spec, const std::vector<Chord>& chords, LoopMix& mix, Rng& rng) {
    const double eighth = spec.barSeconds / EIGHTHS_PER_BAR;
    VoiceCache cache;
    auto bass = [&](int midi, double eighths) {
        // The length goes into the key in tenths of an eighth, so 2.5 becomes 25 and notes of
        // different lengths are kept apart.
        return cache.Get(VoiceCache::BASS, midi, static_cast<int>(eighths * 10),
                         [&] { return RenderBass(MidiToHz(midi), eighths * eighth, 1.0); });
    };
    auto sampleAt = [&](int bar, double eighths, double jitterSeconds) {
        return SamplesFor((bar * EIGHTHS_PER_BAR + eighths) * eighth + jitterSeconds);
    };
    for (int bar = 0; bar < static_cast<int>(chords.size()); ++bar) {
        const Chord& chord = chords[bar];
        std::vector<int> voicing = Voicing(chord);
        int root = BassRoot(chord);
        // The fifth goes above the root unless that would reach 52, in which case it goes below.
        // Root 43 gives 50 and root 45 gives 40, so the bass stays within 40 to 51.
        int fifth = root + 7 >= 52 ? root - 5 : root + 7;
        auto jitter = [&] { return rng.Range(-0.004, 0.004); };
        switch (spec.comp) {
            case Comp::OomPahPah: {
                // Bass on the two beats of 6/8, the squeezebox answering on the off-eighths.
                mix.Add(bass(root, 2.5), sampleAt(bar, 0, 0), spec.bassGain, 0.0);
                mix.Add(bass(fifth, 2.5), sampleAt(bar, 3, 0), spec.bassGain * 0.85, 0.0);
                const int stabs[] = {1, 2, 4, 5};
                for (int s : stabs) {
                    // Strength is drawn once for the whole stab, while the jitter is drawn for
                    // each note, so a chord is slightly spread but evenly weighted.
                    double vel = (s == 1 || s == 4 ? 1.0 : 0.75) * rng.Range(0.9, 1.0);
                    for (int note : voicing)
                        mix.Add(cache.Get(VoiceCache::STAB, note, 0,
                                          [&] { return RenderReed(MidiToHz(note), 0.7 * eighth, 1.0, rng); }),
                                sampleAt(bar, s, jitter()), spec.compGain * vel, -0.3);
                }
                break;
            }
            case Comp::Arpeggio: {
                mix.Add(bass(root, 2.8), sampleAt(bar, 0, 0), spec.bassGain, 0.0);
                mix.Add(bass(fifth, 2.8), sampleAt(bar, 3, 0), spec.bassGain * 0.8, 0.0);
                int r3 = 48 + (chord.rootPitchClass % 12);
                int third = r3 + (chord.minor ? 3 : 4);
                // Root, fifth, octave, tenth and back down. A minor gives 57, 64, 69, 72, 69, 64.
                const int pattern[] = {r3, r3 + 7, r3 + 12, third + 12, r3 + 12, r3 + 7};
                for (int e = 0; e < EIGHTHS_PER_BAR; ++e) {
                    double vel = (e == 0 || e == 3 ? 1.0 : 0.7) * rng.Range(0.9, 1.0);
                    // Two takes of each string, so repeated notes are not quite identical.
                    mix.Add(
                        cache.Get(
                            VoiceCache::PLUCK, pattern[e], (bar + e) % 2,
                            [&] { return RenderPluck(MidiToHz(pattern[e]), 1.6 * eighth, 1.0, rng, 0.45); }),
                        sampleAt(bar, e, jitter()), spec.compGain * vel, -0.35);
                }
                break;
            }
            case Comp::Pad: {
                mix.Add(bass(root, 5.5), sampleAt(bar, 0, 0), spec.bassGain * 0.9, 0.0);
                // The voicing is sorted, so neighbouring notes go to opposite sides and the chord
                // spreads across the stereo field.
                for (std::size_t k = 0; k < voicing.size(); ++k)
                    mix.Add(
                        cache.Get(VoiceCache::PAD, voicing[k], 0,
                                  [&] { return RenderPad(MidiToHz(voicing[k]), 5.6 * eighth, 1.0, rng); }),
                        sampleAt(bar, 0, 0), spec.compGain, k % 2 == 0 ? -0.4 : 0.4);
                break;
            }
        }
        // One pattern serves every bar. A null pattern plays nothing, a short one ends early,
        // characters past the sixth are not read, and those other than X and x are rests. The two
        // takes alternate from bar to bar.
        for (int e = 0; spec.drums && e < EIGHTHS_PER_BAR && spec.drums[e]; ++e) {
            char c = spec.drums[e];
            if (c == 'X' || c == 'x')
                mix.Add(cache.Get(VoiceCache::DRUM, 0, bar % 2, [&] { return RenderDrum(1.0, rng); }),
                        sampleAt(bar, e, jitter()), c == 'X' ? 0.45 : 0.25, 0.05);
        }
        for (int e = 0; spec.shaker && e < EIGHTHS_PER_BAR && spec.shaker[e]; ++e) {
            char c = spec.shaker[e];
            if (c == 'S' || c == 's')
                mix.Add(cache.Get(VoiceCache::SHAKER, 0, e % 3, [&] { return RenderShaker(1.0, rng); }),
                        sampleAt(bar, e, jitter()), c == 'S' ? 0.12 : 0.06, 0.4);
        }
    }
}
}  // namespace

// Reads tokens such as C#5/3, r/2 and bar lines. Notes are appended as they are read, so after a
// failure the list may hold part of the tune; the total is set only on success.
bool ParseMelody(const char* text, std::vector<ScoreNote>& out, int& totalEighths, std::string& error) {
    std::istringstream in(text);
    std::string tok;
    int at = 0;
    while (in >> tok) {
        if (tok == "|") {
            // Bar lines have no length and serve purely as a check, which catches a wrong note
            // length close to where it was written.
            if (at % EIGHTHS_PER_BAR != 0) {
                error = "bar line after " + std::to_string(at) + " eighths, not on a bar";
                return false;
            }
            continue;
        }
        // Without a slash the note lasts one eighth. A slash with nothing after it gives an empty
        // length, which ParseCount refuses.
        std::string pitch = tok, length = "1";
        if (auto slash = tok.find('/'); slash != std::string::npos) {
            pitch = tok.substr(0, slash);
            length = tok.substr(slash + 1);
        }
        ScoreNote note;
        note.startEighth = at;
        if (!ParseCount(length, note.lengthEighths) || note.lengthEighths < 1) {
            error = "bad length in \"" + tok + "\"";
            return false;
        }
        // A rest takes up time but gets no pitch here; RenderTrack passes over notes whose midi is
        // below zero.
        if (pitch != "r") {
            std::size_t pos = 0;
            int pc = 0, octave = 0;
            if (!ParsePitchClass(pitch, pos, pc) || !ParseCount(pitch.substr(pos), octave)) {
                error = "bad note \"" + tok + "\"";
                return false;
            }
            // Octaves are numbered so that C4 is 60: A4 gives 12 * 5 + 9 = 69.
            note.midi = 12.0 * (octave + 1) + pc;
        }
        out.push_back(note);
        at += note.lengthEighths;
    }
    // An empty text ends up here too, with a length of zero.
    if (at == 0 || at % EIGHTHS_PER_BAR != 0) {
        error = "tune of " + std::to_string(at) + " eighths does not fill whole bars";
        return false;
    }
    totalEighths = at;
    return true;
}

bool ParseChords(const char* text, std::vector<Chord>& out, std::string& error) {
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        if (tok == "|") continue;
        std::size_t pos = 0;
        Chord c;
        if (!ParsePitchClass(tok, pos, c.rootPitchClass)) {
            error = "bad chord \"" + tok + "\"";
            return false;
        }
        // The suffixes are read in a fixed order, m and then 7. Am7 is accepted, while A7m leaves
        // an m over and is refused below.
        if (pos < tok.size() && tok[pos] == 'm') {
            c.minor = true;
            ++pos;
        }
        if (pos < tok.size() && tok[pos] == '7') {
            c.seventh = true;
            ++pos;
        }
        if (pos != tok.size()) {
            error = "bad chord \"" + tok + "\"";
            return false;
        }
        out.push_back(c);
    }
    return true;
}

// Returns false with the track's name in front of the error when the texts do not parse, the bar
// counts differ or the result is silent. The clip is written only after those checks, so a failure
// leaves it as it was.
bool RenderTrack(const TrackSpec& spec, Clip& out, std::string& error) {
    std::vector<ScoreNote> notes;
    std::vector<Chord> chords;
    int total = 0;
    if (!ParseMelody(spec.melody, notes, total, error) || !ParseChords(spec.chords, chords, error)) {
        error = std::string(spec.name) + ": " + error;
        return false;
    }
    const int bars = total / EIGHTHS_PER_BAR;
    if (static_cast<int>(chords.size()) != bars) {
        error = std::string(spec.name) + ": " + std::to_string(bars) + " bars of tune but " +
                std::to_string(chords.size()) + " chords";
        return false;
    }
    const double eighth = spec.barSeconds / EIGHTHS_PER_BAR;
    LoopMix mix(SamplesFor(bars * spec.barSeconds));
    // Seeding from the name makes a track come out the same on each run, and renaming it changes
    // its random details.
    Rng rng(SeedFromName(spec.name));

    for (const ScoreNote& n : notes) {
        if (n.midi < 0.0) continue;
        int start = SamplesFor(n.startEighth * eighth);
        double seconds = n.lengthEighths * eighth;
        // Notes on a beat lean a little harder, as a player would.
        double vel = n.startEighth % 3 == 0 ? 1.0 : 0.85;
        mix.Add(RenderLead(spec.lead, n.midi, seconds, vel, rng), start, spec.leadGain, 0.1);
        int bar = n.startEighth / EIGHTHS_PER_BAR;
        const Doubling& d = spec.doubling;
        // The doubling covers fromBar up to but not including toBar, judged by where a note
        // starts: 4 and 8 cover bars 4 to 7. A note that starts in range is doubled for its whole
        // length.
        if (d.gain > 0.0 && bar >= d.fromBar && bar < d.toBar)
            mix.Add(RenderLead(d.instrument, n.midi + d.transpose, seconds, vel, rng), start, d.gain, -0.2);
    }
    AddAccompaniment(spec, chords, mix, rng);
    if (spec.seaGain > 0.0) AddSea(mix, spec.seaGain, rng);
    AddReverb(mix, spec.reverbWet);

    float peak = 0.0f;
    for (int i = 0; i < mix.length; ++i)
        peak = std::max({peak, std::abs(mix.left[i]), std::abs(mix.right[i])});
    // Stopping here also protects the division by the peak below.
    if (peak <= 0.0f) {
        error = std::string(spec.name) + ": silent";
        return false;
    }
    // One gain for both channels keeps the stereo balance. With a target of -6 dB and a peak of
    // 0.25, the gain is about 0.5 / 0.25 = 2.
    const float gain = static_cast<float>(DbToGain(spec.peakDb) / peak);
    out.channels = 2;
    out.samples.resize(static_cast<std::size_t>(mix.length) * 2);
    for (int i = 0; i < mix.length; ++i) {
        // Samples are interleaved, left first: frame 3 goes to places 6 and 7.
        out.samples[2 * i] = mix.left[i] * gain;
        out.samples[2 * i + 1] = mix.right[i] * gain;
    }
    return true;
}

// Returns the first track whose name matches exactly, or null if none does, so the caller has to
// check. The pointer refers to the track list's own entry and is not the caller's to free.
const TrackSpec* FindTrack(std::string_view name) {
    for (const TrackSpec& t : MusicTracks())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace Veldane::Tools::Soundgen
