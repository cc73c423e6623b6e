// Sounds of the interface around the board: praise, stars, the star box, popups and buttons.
#include "Effects.h"
#include "core/SoundNames.h"

namespace Veldane::Tools::Soundgen {

namespace {
using namespace Veldane::Core;

// The number of rows is passed by hand where the table is used, as the 3 in StarBoxOpen, so a row
// added here is ignored until that call changes too.
const Partial WOOD[] = {{1.0, 1.0, 0.06}, {2.32, 0.45, 0.035}, {3.94, 0.2, 0.015}};

// A short brassy fanfare under a compliment, topped with a sparkle.
void ComplimentText(Mono& out, Rng&) {
    const double freqs[] = {523.3, 659.3, 784.0, 1046.5};
    // Notes start 0.08 s apart and the first three last 0.12 s, so each overlaps the next by 0.04
    // s, the same as its release. The fanfare thus runs on without gaps. The fourth note lasts
    // from 0.24 to 0.74 s and alone gets a decay and vibrato.
    for (int i = 0; i < 4; ++i) {
        bool last = i == 3;
        double start = 0.08 * i, length = last ? 0.5 : 0.12;
        AddTone(out, {.start = start,
                      .duration = length,
                      .freqFrom = freqs[i],
                      .wave = Wave::Saw,
                      .amp = 0.3,
                      .attack = 0.01,
                      .decayTau = last ? 0.25 : 0.0,
                      .release = 0.04,
                      .vibratoHz = last ? 5.5 : 0.0,
                      .vibratoDepth = 0.004,
                      .filter = Filter::Lowpass,
                      .cutoff = 3000,
                      .q = 1.0});
        // Half the frequency puts this layer an octave below the saw, giving the thin brass some
        // weight.
        AddTone(out, {.start = start,
                      .duration = length,
                      .freqFrom = freqs[i] / 2,
                      .amp = 0.2,
                      .attack = 0.01,
                      .decayTau = last ? 0.25 : 0.0,
                      .release = 0.04});
    }
    // Enters together with the last note at 0.24 s, and 3136 is close to three times that note's
    // 1046.5, so it blends in as an overtone.
    AddBell(out, {.start = 0.24,
                  .freq = 3136.0,
                  .duration = 0.3,
                  .amp = 0.15,
                  .ratio = 3.5,
                  .index = 1.0,
                  .decayTau = 0.08,
                  .indexTau = 0.02});
    PadTo(out, 0.85);
    ApplyRoom(out, 0.6, 0.4, 0.25);
}

// The score bar passes a star mark: a ding with a quick upward glitter.
void StarProgressBar(Mono& out, Rng&) {
    AddBell(out, {.freq = 1568.0,
                  .duration = 0.5,
                  .amp = 0.6,
                  .ratio = 3.0,
                  .index = 1.2,
                  .decayTau = 0.14,
                  .indexTau = 0.04});
    // Steps of equal size in hertz, 2093 up to 4186, cover one octave in 0.1 s. The last bell
    // starts at 0.13 s and ends at 0.28 s, while the main ding is still ringing.
    for (int i = 0; i < 6; ++i)
        AddBell(out, {.start = 0.03 + 0.02 * i,
                      .freq = 2093.0 * (1.0 + 0.2 * i),
                      .duration = 0.15,
                      .amp = 0.15,
                      .ratio = 2.0,
                      .index = 0.8,
                      .decayTau = 0.04,
                      .indexTau = 0.02});
    PadTo(out, 0.6);
    ApplyRoom(out, 0.5, 0.3, 0.25);
}

// The star box: a creaking lid, a wooden thunk, then treasure sparkling out.
void StarBoxOpen(Mono& out, Rng&) {
    // The 17 Hz vibrato is too quick to be heard as a melody and roughens the low saw into a
    // creak.
    AddTone(out, {.duration = 0.3,
                  .freqFrom = 95,
                  .freqTo = 130,
                  .wave = Wave::Saw,
                  .amp = 0.4,
                  .attack = 0.03,
                  .release = 0.05,
                  .vibratoHz = 17,
                  .vibratoDepth = 0.08,
                  .filter = Filter::Bandpass,
                  .cutoff = 700,
                  .q = 3.0});
    // The thunk falls at 0.28 s, just before the creak ends at 0.3 s, so the lid seems to stop
    // against something.
    AddStrike(out, 0.28, 150, WOOD, 3, 0.7);
    // The loop subtracts 12, so the notes heard run an octave lower than listed, from 91 (G6) down
    // to 74 (D5). The last bell starts at 0.77 s and ends at 1.12 s.
    const double midi[] = {103, 100, 98, 96, 93, 91, 88, 86};
    for (int i = 0; i < 8; ++i)
        AddBell(out, {.start = 0.35 + 0.06 * i,
                      .freq = MidiToHz(midi[i] - 12),
                      .duration = 0.35,
                      .amp = 0.3,
                      .ratio = 2.0,
                      .index = 1.2,
                      .decayTau = 0.15,
                      .indexTau = 0.04});
    // A quiet held C5 under the bells, from 0.3 to 1.15 s, outlasts the last of them so the
    // sparkle does not end on bare strikes.
    AddTone(out, {.start = 0.3,
                  .duration = 0.85,
                  .freqFrom = 523.3,
                  .wave = Wave::Triangle,
                  .amp = 0.12,
                  .attack = 0.2,
                  .decayTau = 0.4,
                  .release = 0.2});
    PadTo(out, 1.25);
    ApplyRoom(out, 0.9, 0.4, 0.3);
}

// A popup sliding in or out.
void PopupMove(Mono& out, Rng& rng) {
    // The same sound serves both directions, so the band rises whichever way the popup moves.
    AddNoise(out, rng,
             {.duration = 0.18,
              .amp = 1.0,
              .attack = 0.05,
              .decayTau = 0.05,
              .release = 0.03,
              .filter = Filter::Bandpass,
              .cutoffFrom = 700,
              .cutoffTo = 3000,
              .q = 1.8});
    PadTo(out, 0.2);
}

// A short, crisp click.
void Button(Mono& out, Rng& rng) {
    // The whole burst is 4 ms, so the attack is set to zero outright: even a brief fade-in would
    // eat a good part of it.
    AddNoise(out, rng,
             {.duration = 0.004,
              .amp = 0.8,
              .attack = 0.0,
              .decayTau = 0.001,
              .release = 0.001,
              .filter = Filter::Highpass,
              .cutoffFrom = 2000});
    AddTone(
        out,
        {.duration = 0.05, .freqFrom = 1500, .freqTo = 1200, .amp = 0.6, .attack = 0.0005, .decayTau = 0.01});
    // Only 0.01 s follows the click's body, and no room is added, so quick presses stay distinct.
    PadTo(out, 0.06);
}
}  // namespace

// Appends to the same kind of list as AddBoardEffects, so the two can fill one list in turn.
void AddInterfaceEffects(std::vector<EffectRecipe>& out) {
    out.push_back({SoundName::ComplimentText, ComplimentText});
    out.push_back({SoundName::StarProgressBar, StarProgressBar});
    out.push_back({SoundName::StarBoxOpen, StarBoxOpen});
    out.push_back({SoundName::PopupMove, PopupMove});
    out.push_back({SoundName::Button, Button});
}

}  // namespace Veldane::Tools::Soundgen
