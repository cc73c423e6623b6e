// Sounds of layers, blocks and goal pieces being hit or collected.
#include "Effects.h"
#include "core/SoundNames.h"

namespace Veldane::Tools::Soundgen {

namespace {
using namespace Veldane::Core;

// Struck metal: the partial ratios of a free bar, which read as "metal" at any pitch.
const Partial METAL[] = {{1.0, 1.0, 0.08}, {2.76, 0.6, 0.06}, {5.40, 0.4, 0.04}, {8.93, 0.25, 0.025}};
// Hollow wood: few partials, close together, dying fast.
const Partial WOOD[] = {{1.0, 1.0, 0.05}, {2.32, 0.45, 0.03}, {3.94, 0.2, 0.015}};
// A small coin rings high and long for its size.
const Partial COIN[] = {{1.0, 1.0, 0.06}, {1.48, 0.6, 0.045}, {2.09, 0.35, 0.03}, {2.82, 0.2, 0.02}};

// A sticky, resonant splat.
void Syrup(Mono& out, Rng& rng) {
    AddNoise(out, rng,
             {.duration = 0.28,
              .amp = 1.0,
              .attack = 0.005,
              .decayTau = 0.07,
              .filter = Filter::Lowpass,
              .cutoffFrom = 1800,
              .cutoffTo = 250,
              .q = 4.0});
    AddTone(out, {.duration = 0.2,
                  .freqFrom = 260,
                  .freqTo = 140,
                  .amp = 0.5,
                  .decayTau = 0.06,
                  .vibratoHz = 25,
                  .vibratoDepth = 0.1});
    PadTo(out, 0.32);
}

// A dry puff of dust.
void Dust(Mono& out, Rng& rng) {
    AddNoise(out, rng,
             {.duration = 0.33,
              .amp = 1.0,
              .attack = 0.015,
              .decayTau = 0.09,
              .filter = Filter::Bandpass,
              .cutoffFrom = 1800,
              .cutoffTo = 600,
              .q = 1.2});
    PadTo(out, 0.35);
}

// Honey squelch: a buzzy tone whose resonant filter opens and closes like a mouth.
void Honey(Mono& out, Rng&) {
    AddTone(out, {.duration = 0.18,
                  .freqFrom = 120,
                  .freqTo = 140,
                  .wave = Wave::Saw,
                  .amp = 0.5,
                  .attack = 0.01,
                  .release = 0.03,
                  .filter = Filter::Lowpass,
                  .cutoff = 250,
                  .cutoffTo = 1600,
                  .q = 5.0});
    AddTone(out, {.start = 0.15,
                  .duration = 0.2,
                  .freqFrom = 140,
                  .freqTo = 100,
                  .wave = Wave::Saw,
                  .amp = 0.45,
                  .attack = 0.01,
                  .decayTau = 0.08,
                  .filter = Filter::Lowpass,
                  .cutoff = 1600,
                  .cutoffTo = 300,
                  .q = 5.0});
    AddTone(
        out,
        {.start = 0.05, .duration = 0.05, .freqFrom = 500, .freqTo = 1100, .amp = 0.25, .decayTau = 0.015});
    PadTo(out, 0.38);
}

// Ice cracking: a run of sharp, high snaps, a glassy ping and a little crunch below.
void Ice(Mono& out, Rng& rng) {
    const double times[] = {0.0, 0.025, 0.06, 0.09, 0.14, 0.2};
    for (double t : times)
        AddNoise(out, rng,
                 {.start = t,
                  .duration = 0.03,
                  .amp = rng.Range(0.5, 1.0),
                  .decayTau = 0.006,
                  .filter = Filter::Bandpass,
                  .cutoffFrom = rng.Range(2500, 6000),
                  .q = 3.0});
    AddBell(out, {.freq = 3520,
                  .duration = 0.35,
                  .amp = 0.25,
                  .ratio = 2.76,
                  .index = 1.5,
                  .decayTau = 0.09,
                  .indexTau = 0.03});
    AddNoise(out, rng,
             {.duration = 0.12, .amp = 0.35, .decayTau = 0.03, .filter = Filter::Lowpass, .cutoffFrom = 900});
    PadTo(out, 0.45);
    ApplyRoom(out, 0.4, 0.3, 0.2);
}

// Two chain links clanking apart.
void Chain(Mono& out, Rng& rng) {
    AddStrike(out, 0.0, 620, METAL, 4, 0.5);
    AddStrike(out, 0.09, 540, METAL, 4, 0.4);
    AddNoise(
        out, rng,
        {.duration = 0.02, .amp = 0.5, .decayTau = 0.004, .filter = Filter::Highpass, .cutoffFrom = 3000});
    AddNoise(out, rng,
             {.start = 0.09,
              .duration = 0.02,
              .amp = 0.4,
              .decayTau = 0.004,
              .filter = Filter::Highpass,
              .cutoffFrom = 3000});
}

// A knock on a wooden barrel, and its echo from the staves.
void Barrel(Mono& out, Rng& rng) {
    AddStrike(out, 0.0, 190, WOOD, 3, 0.8);
    AddStrike(out, 0.11, 230, WOOD, 3, 0.45);
    AddNoise(
        out, rng,
        {.duration = 0.02, .amp = 0.4, .decayTau = 0.005, .filter = Filter::Lowpass, .cutoffFrom = 1500});
    PadTo(out, 0.4);
}

// A crystal lights up: glassy bells climbing an E major arpeggio.
void CrystalOn(Mono& out, Rng&) {
    const double freqs[] = {1318.5, 1661.2, 1975.5, 2637.0};
    for (int i = 0; i < 4; ++i)
        AddBell(out, {.start = 0.06 * i,
                      .freq = freqs[i],
                      .duration = 0.4,
                      .amp = 0.4,
                      .ratio = 2.0,
                      .index = 0.8,
                      .decayTau = 0.2,
                      .indexTau = 0.05});
    PadTo(out, 0.75);
    ApplyRoom(out, 0.7, 0.3, 0.35);
}

// The same glass going dark: lower and falling.
void CrystalOff(Mono& out, Rng&) {
    const double freqs[] = {987.8, 830.6, 659.3};
    for (int i = 0; i < 3; ++i)
        AddBell(out, {.start = 0.07 * i,
                      .freq = freqs[i],
                      .duration = 0.35,
                      .amp = 0.45,
                      .ratio = 2.0,
                      .index = 0.6,
                      .decayTau = 0.12,
                      .indexTau = 0.04});
    PadTo(out, 0.55);
    ApplyRoom(out, 0.6, 0.5, 0.3);
}

// A lamp catching: a soft flame "fwoomp" and a warm bell.
void LampOn(Mono& out, Rng& rng) {
    AddNoise(out, rng,
             {.duration = 0.25,
              .amp = 0.5,
              .attack = 0.08,
              .decayTau = 0.08,
              .filter = Filter::Lowpass,
              .cutoffFrom = 300,
              .cutoffTo = 1200,
              .q = 1.0});
    AddBell(out, {.start = 0.05,
                  .freq = 659.3,
                  .duration = 0.55,
                  .amp = 0.5,
                  .ratio = 2.0,
                  .index = 1.0,
                  .decayTau = 0.18,
                  .indexTau = 0.06});
    AddBell(out, {.start = 0.05,
                  .freq = 987.8,
                  .duration = 0.5,
                  .amp = 0.25,
                  .ratio = 2.0,
                  .index = 1.0,
                  .decayTau = 0.15,
                  .indexTau = 0.05});
    PadTo(out, 0.65);
    ApplyRoom(out, 0.6, 0.5, 0.25);
}

// The coin box gives: a wooden knock and silver coins spilling.
void SilverCoinBox(Mono& out, Rng& rng) {
    AddStrike(out, 0.0, 260, WOOD, 3, 0.4);
    const double times[] = {0.0, 0.05, 0.11, 0.16, 0.24};
    for (double t : times) AddStrike(out, t + 0.01, rng.Range(2400, 3400), COIN, 4, rng.Range(0.3, 0.55));
    PadTo(out, 0.55);
}

// Something for a goal was picked up: two quick bells a fifth apart and a glint.
void CommonMissionGet(Mono& out, Rng& rng) {
    AddBell(out, {.freq = 987.8,
                  .duration = 0.25,
                  .amp = 0.45,
                  .ratio = 2.0,
                  .index = 1.5,
                  .decayTau = 0.1,
                  .indexTau = 0.03});
    AddBell(out, {.start = 0.07,
                  .freq = 1480.0,
                  .duration = 0.3,
                  .amp = 0.5,
                  .ratio = 2.0,
                  .index = 1.5,
                  .decayTau = 0.12,
                  .indexTau = 0.03});
    AddNoise(out, rng,
             {.start = 0.07,
              .duration = 0.2,
              .amp = 0.05,
              .decayTau = 0.05,
              .filter = Filter::Highpass,
              .cutoffFrom = 7000});
    PadTo(out, 0.45);
    ApplyRoom(out, 0.5, 0.4, 0.2);
}

// A sea shell snapping shut or open, with a bubble.
void SeashellOnOff(Mono& out, Rng& rng) {
    AddNoise(out, rng,
             {.duration = 0.04,
              .amp = 0.9,
              .decayTau = 0.008,
              .filter = Filter::Bandpass,
              .cutoffFrom = 1300,
              .q = 6.0});
    AddTone(out, {.duration = 0.06, .freqFrom = 900, .freqTo = 700, .amp = 0.4, .decayTau = 0.015});
    AddTone(
        out,
        {.start = 0.06, .duration = 0.08, .freqFrom = 400, .freqTo = 1000, .amp = 0.35, .decayTau = 0.03});
    PadTo(out, 0.32);
}

// A goal icon lands on the goal panel: one clear, bright ding.
void MissionGain(Mono& out, Rng&) {
    AddBell(out, {.freq = 1318.5,
                  .duration = 0.55,
                  .amp = 0.6,
                  .ratio = 2.0,
                  .index = 1.8,
                  .decayTau = 0.16,
                  .indexTau = 0.04});
    AddBell(out, {.freq = 2637.0,
                  .duration = 0.4,
                  .amp = 0.25,
                  .ratio = 2.0,
                  .index = 1.0,
                  .decayTau = 0.08,
                  .indexTau = 0.03});
    PadTo(out, 0.6);
    ApplyRoom(out, 0.5, 0.4, 0.2);
}
}  // namespace

void AddBlockEffects(std::vector<EffectRecipe>& out) {
    out.push_back({SoundName::Syrup, Syrup});
    out.push_back({SoundName::Dust, Dust});
    out.push_back({SoundName::Honey, Honey});
    out.push_back({SoundName::Ice, Ice});
    out.push_back({SoundName::Chain, Chain});
    out.push_back({SoundName::Barrel, Barrel});
    out.push_back({SoundName::CrystalOn, CrystalOn});
    out.push_back({SoundName::LampOn, LampOn});
    out.push_back({SoundName::SilverCoinBox, SilverCoinBox});
    out.push_back({SoundName::CommonMissionGet, CommonMissionGet});
    out.push_back({SoundName::CrystalOff, CrystalOff});
    out.push_back({SoundName::SeashellOnOff, SeashellOnOff});
    out.push_back({SoundName::MissionGain, MissionGain});
}

}  // namespace Veldane::Tools::Soundgen
