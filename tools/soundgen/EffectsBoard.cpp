// Sounds of pieces on the board: touching, swapping, matching and the special jewels.
#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "core/SoundNames.h"

namespace Veldane::Tools::Soundgen {

namespace {
using namespace Veldane::Core;

// A soft wooden "tock" when a piece is picked up.
void TouchJewel(Mono& out, Rng&) {
    // The main layer drops from 1100 to 700 within 0.04 s, under half of its 0.09 s, so the fall
    // is heard as part of the knock and not as a slide.
    AddTone(out, {.duration = 0.09,
                  .freqFrom = 1100,
                  .freqTo = 700,
                  .glideSeconds = 0.04,
                  .amp = 0.8,
                  .attack = 0.001,
                  .decayTau = 0.025});
    // A quieter layer at roughly twice the pitch, with a decay about half as long, adds the edge
    // of the contact and is gone before the body is.
    AddTone(out, {.duration = 0.06, .freqFrom = 2300, .freqTo = 1500, .amp = 0.2, .decayTau = 0.012});
    PadTo(out, 0.12);
}

// Played as every swap starts (and again when one swings back), so it is a light whoosh of
// the two pieces passing, not a buzzer.
void SwapWhoosh(Mono& out, Rng& rng) {
    // The attack takes 0.07 of the 0.22 s while the band climbs from 600 to 2600, so the sound
    // swells as it brightens and has no hard start.
    AddNoise(out, rng,
             {.duration = 0.22,
              .attack = 0.07,
              .decayTau = 0.07,
              .release = 0.04,
              .filter = Filter::Bandpass,
              .cutoffFrom = 600,
              .cutoffTo = 2600,
              .q = 1.5});
    // The tone rises along with the noise band but sits far below it, at 0.15, giving the whoosh a
    // hint of pitch without turning it into a note.
    AddTone(
        out,
        {.duration = 0.16, .freqFrom = 320, .freqTo = 520, .amp = 0.15, .attack = 0.04, .decayTau = 0.05});
    PadTo(out, 0.24);
}

// Two-tone warning, rounded off so it nags without alarming.
void LimitAlert(Mono& out, Rng&) {
    const double freqs[] = {988, 740, 988, 740};
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.16 s apart and the first three last 0.15 s, so 0.01 s separates each from
        // the next. The fourth is held longer, from 0.48 to 0.74 s, to close the phrase.
        // Lengthening the others past 0.16 would make them overlap.
        double start = 0.16 * i, length = i == 3 ? 0.26 : 0.15;
        AddTone(out, {.start = start,
                      .duration = length,
                      .freqFrom = freqs[i],
                      .wave = Wave::Square,
                      .amp = 0.3,
                      .attack = 0.003,
                      .decayTau = 0.09,
                      .release = 0.02,
                      .filter = Filter::Lowpass,
                      .cutoff = 2400});
        // This second layer shares start, length and pitch with the filtered square, so it
        // thickens the same note. Change the timing of both layers together, or each note will
        // sound twice.
        AddTone(out, {.start = start,
                      .duration = length,
                      .freqFrom = freqs[i],
                      .amp = 0.35,
                      .attack = 0.003,
                      .decayTau = 0.1,
                      .release = 0.02});
    }
    // The last note ends at 0.48 + 0.26 = 0.74 s, so the padded length must stay above that if the
    // final note or the spacing is changed.
    PadTo(out, 0.78);
    ApplyRoom(out, 0.4, 0.4, 0.2);
}

// A bright major-triad chime, struck quickly upward.
void JewelMatch(Mono& out, Rng&) {
    // These are C6, E6 and G6 in hertz.
    const double freqs[] = {1046.5, 1318.5, 1568.0};
    // Strikes come at 0, 0.03 and 0.06 s while each bell lasts 0.42 s, so the three ring together
    // as a chord after the quick roll. The last one ends at 0.48 s, inside the 0.55 s set below.
    for (int i = 0; i < 3; ++i)
        AddBell(out, {.start = 0.03 * i,
                      .freq = freqs[i],
                      .duration = 0.42,
                      .amp = 0.5,
                      .ratio = 3.5,
                      .index = 1.2,
                      .decayTau = 0.12,
                      .indexTau = 0.03});
    PadTo(out, 0.55);
    ApplyRoom(out, 0.6, 0.3, 0.25);
}

// The octopus jewel goes with a few bubbles and a wobble.
void Octopus(Mono& out, Rng& rng) {
    const double times[] = {0.0, 0.08, 0.17, 0.27};
    // Bubbles last 0.07 s and the gaps between their starts widen from 0.08 to 0.09 to 0.10 s, so
    // none overlaps the next and the run slows down as it goes.
    for (double t : times) {
        // One draw sets both ends of the sweep, which keeps the upward leap at the same ratio for
        // each bubble: a draw of 400 glides from 400 to 960. Drawing the ends separately would
        // make some bubbles leap far and others hardly move.
        double f = rng.Range(350, 500);
        AddTone(out, {.start = t,
                      .duration = 0.07,
                      .freqFrom = f,
                      .freqTo = f * 2.4,
                      .glideSeconds = 0.05,
                      .amp = 0.6,
                      .attack = 0.003,
                      .decayTau = 0.03});
    }
    // The wobble runs for 0.35 s, just past the last bubble's end at 0.34 s, so it holds the
    // separate bubbles together.
    AddTone(out, {.duration = 0.35,
                  .freqFrom = 180,
                  .freqTo = 120,
                  .amp = 0.3,
                  .attack = 0.02,
                  .decayTau = 0.15,
                  .vibratoHz = 14,
                  .vibratoDepth = 0.15});
    PadTo(out, 0.45);
}

// A rising charge that lands on a ding: something new has been made.
void CreateBomb(Mono& out, Rng& rng) {
    // Pitch and cutoff both rise fourfold, 220 to 880 and 600 to 2400, so the filter opens in
    // proportion to the note and the charge brightens without thinning out.
    AddTone(out, {.duration = 0.45,
                  .freqFrom = 220,
                  .freqTo = 880,
                  .wave = Wave::Saw,
                  .amp = 0.35,
                  .attack = 0.02,
                  .release = 0.05,
                  .filter = Filter::Lowpass,
                  .cutoff = 600,
                  .cutoffTo = 2400,
                  .q = 2.0});
    // With an attack of 0.3 s out of 0.45 s the noise is still growing for two thirds of its
    // length, which builds the tension before the ding.
    AddNoise(out, rng,
             {.duration = 0.45,
              .amp = 0.2,
              .attack = 0.3,
              .release = 0.05,
              .filter = Filter::Bandpass,
              .cutoffFrom = 1000,
              .cutoffTo = 5000,
              .q = 2.0});
    // The ding starts at 0.42 s, 0.03 s before the rise ends, so no hole opens between them. Its
    // 1760 is an octave above the 880 the rise is heading for, which makes it sound like an
    // arrival. Move one and the other has to follow.
    AddBell(out, {.start = 0.42,
                  .freq = 1760,
                  .duration = 0.22,
                  .amp = 0.6,
                  .ratio = 2.0,
                  .index = 1.5,
                  .decayTau = 0.06,
                  .indexTau = 0.03});
    PadTo(out, 0.68);
    ApplyRoom(out, 0.5, 0.4, 0.15);
}

// The colour bomb is rarer and grander: a pentatonic sweep of bells over a shimmer.
void CreateColorBomb(Mono& out, Rng& rng) {
    // MIDI notes C5 to G6 using only C, D, E, G and A. The loop below has its own bound of 9, so
    // it has to change along with this list.
    const double midi[] = {72, 74, 76, 79, 81, 84, 86, 88, 91};
    // The bells start 0.055 s apart but last 0.35 s, so about six sound at once. That is why each
    // is kept to 0.35 in level. The last starts at 0.44 s and ends at 0.79 s.
    for (int i = 0; i < 9; ++i)
        AddBell(out, {.start = 0.055 * i,
                      .freq = MidiToHz(midi[i]),
                      .duration = 0.35,
                      .amp = 0.35,
                      .ratio = 2.0,
                      .index = 1.0,
                      .decayTau = 0.12,
                      .indexTau = 0.05});
    // The slow 0.3 s attack keeps this layer from masking the first bells, and its 0.7 s end falls
    // before the last bell has finished.
    AddTone(out, {.duration = 0.7,
                  .freqFrom = 400,
                  .freqTo = 1600,
                  .wave = Wave::Triangle,
                  .amp = 0.15,
                  .attack = 0.3,
                  .release = 0.2,
                  .vibratoHz = 7,
                  .vibratoDepth = 0.02});
    AddNoise(out, rng,
             {.duration = 0.7,
              .amp = 0.07,
              .attack = 0.25,
              .decayTau = 0.3,
              .release = 0.1,
              .filter = Filter::Highpass,
              .cutoffFrom = 6000});
    PadTo(out, 0.95);
    ApplyRoom(out, 0.8, 0.3, 0.35);
}

// A line jewel fires across the board: a falling zap over a short thump.
void LineBlast(Mono& out, Rng& rng) {
    // This zap and the noise below share a glide time of 0.25 s, so pitch and noise band fall as
    // one gesture. Changing only one of them pulls the two apart.
    AddTone(out, {.duration = 0.4,
                  .freqFrom = 1600,
                  .freqTo = 120,
                  .glideSeconds = 0.25,
                  .wave = Wave::Saw,
                  .amp = 0.35,
                  .attack = 0.001,
                  .decayTau = 0.15,
                  .filter = Filter::Lowpass,
                  .cutoff = 2500});
    AddNoise(out, rng,
             {.duration = 0.5,
              .amp = 0.7,
              .decayTau = 0.12,
              .filter = Filter::Bandpass,
              .cutoffFrom = 2000,
              .cutoffTo = 200,
              .glideSeconds = 0.25,
              .q = 1.0});
    // The thump sits below the other layers from the start, at 140 falling to 50, and its 0.1 s
    // glide is quicker than theirs, so the low end lands first and the zap trails over it.
    AddTone(
        out,
        {.duration = 0.3, .freqFrom = 140, .freqTo = 50, .glideSeconds = 0.1, .amp = 0.9, .decayTau = 0.09});
    PadTo(out, 0.65);
    ApplyRoom(out, 0.5, 0.5, 0.15);
    // Drive comes last and so acts on the summed layers and the room together. Raising the level
    // of one layer therefore also changes how hard the others are saturated.
    Drive(out, 2.0);
}

// The crash jewel: a low, round explosion with a little debris.
void JewelCrash(Mono& out, Rng& rng) {
    // The cutoff falls from 1800 to 110 in step with the decay, so the blast loses its top first
    // and ends as a rumble.
    AddNoise(out, rng,
             {.duration = 0.95,
              .amp = 1.0,
              .decayTau = 0.22,
              .filter = Filter::Lowpass,
              .cutoffFrom = 1800,
              .cutoffTo = 110,
              .glideSeconds = 0.35,
              .q = 0.8});
    AddTone(out, {.duration = 0.6,
                  .freqFrom = 90,
                  .freqTo = 38,
                  .glideSeconds = 0.25,
                  .amp = 0.9,
                  .attack = 0.001,
                  .decayTau = 0.18});
    // Each crumb takes a random start and then a random band, in that order, from the same
    // generator that feeds the noise. Adding a draw here shifts the random values of whatever
    // follows. The latest crumb starts at 0.3 s and ends by 0.33 s, well inside the main blast.
    for (int i = 0; i < 5; ++i)
        AddNoise(out, rng,
                 {.start = rng.Range(0.05, 0.3),
                  .duration = 0.03,
                  .amp = 0.2,
                  .decayTau = 0.008,
                  .filter = Filter::Bandpass,
                  .cutoffFrom = rng.Range(900, 1800),
                  .q = 2.0});
    PadTo(out, 1.0);
    ApplyRoom(out, 0.9, 0.5, 0.15);
    Drive(out, 2.5);
}

// The colour bomb charges up until it blows (the game stops this sound then), so it rises
// and quickens over its whole length.
void ColorBombCharge(Mono& out, Rng& rng) {
    // Pitch and cutoff each rise fourfold over the full 1.5 s. No glide time or decay is given, so
    // the layer is written as one long rise, not a hit that dies away.
    AddTone(out, {.duration = 1.5,
                  .freqFrom = 150,
                  .freqTo = 600,
                  .wave = Wave::Saw,
                  .amp = 0.3,
                  .attack = 0.1,
                  .release = 0.05,
                  .vibratoHz = 6,
                  .vibratoDepth = 0.01,
                  .filter = Filter::Lowpass,
                  .cutoff = 500,
                  .cutoffTo = 2000,
                  .q = 3.0});
    // An octave above the saw at both ends, with an attack of 0.4 s against 0.1 s, so it joins in
    // once the charge is under way.
    AddTone(out,
            {.duration = 1.5, .freqFrom = 300, .freqTo = 1200, .amp = 0.2, .attack = 0.4, .release = 0.05});
    double t = 0.0, gap = 0.2;
    // The last tick must start before 1.35 s, and a bell lasts 0.15 s, so no bell can run past the
    // 1.5 s total.
    while (t < 1.35) {
        // Tick pitch doubles every 0.7 s: 600 at the start, 1200 at 0.7 s and close to 2200 for
        // the last tick at about 1.31 s.
        AddBell(out, {.start = t,
                      .freq = 600.0 * std::pow(2.0, t / 0.7),
                      .duration = 0.15,
                      .amp = 0.25,
                      .ratio = 3.5,
                      .index = 1.0,
                      .decayTau = 0.04,
                      .indexTau = 0.02});
        AddNoise(out, rng,
                 {.start = t,
                  .duration = 0.05,
                  .amp = 0.1,
                  .decayTau = 0.015,
                  .filter = Filter::Bandpass,
                  .cutoffFrom = 4000,
                  .q = 2.0});
        t += gap;
        // The gaps run 0.2, 0.17, 0.1445 and so on, reaching the floor after ten steps at about
        // 1.07 s. Without the floor they would add up to no more than 0.2 / 0.15 = 1.33 s, which
        // never reaches the loop's 1.35 limit.
        gap = std::max(0.04, gap * 0.85);  // quickening, with a floor so the loop ends
    }
    PadTo(out, 1.5);
}

// A buzzing beam from the colour bomb to each piece it takes.
void ColorBombLaser(Mono& out, Rng&) {
    AddTone(out, {.duration = 0.3,
                  .freqFrom = 2600,
                  .freqTo = 500,
                  .glideSeconds = 0.25,
                  .wave = Wave::Square,
                  .amp = 0.3,
                  .attack = 0.001,
                  .decayTau = 0.12,
                  .vibratoHz = 40,
                  .vibratoDepth = 0.05,
                  .filter = Filter::Lowpass,
                  .cutoff = 5000});
    // Exactly half the square's frequencies at both ends, so the beam has a body an octave down.
    // It has no vibrato, which leaves the buzz to the layer above.
    AddTone(out, {.duration = 0.3, .freqFrom = 1300, .freqTo = 250, .amp = 0.3, .decayTau = 0.1});
    // The beam ends at 0.3 s, and the extra 0.15 s is there for the echo applied next. A shorter
    // length would leave the repeats less room.
    PadTo(out, 0.45);
    ApplyEcho(out, 0.07, 0.35, 0.4);
}

// The biggest blast in the game, with a glitter of falling sparks after it.
void ColorBombExplosion(Mono& out, Rng& rng) {
    AddNoise(out, rng,
             {.duration = 1.3,
              .amp = 1.0,
              .decayTau = 0.35,
              .filter = Filter::Lowpass,
              .cutoffFrom = 3000,
              .cutoffTo = 90,
              .glideSeconds = 0.5,
              .q = 0.7});
    AddTone(out, {.duration = 0.9,
                  .freqFrom = 110,
                  .freqTo = 32,
                  .glideSeconds = 0.4,
                  .amp = 1.0,
                  .attack = 0.001,
                  .decayTau = 0.3});
    // A 0.06 s burst in a higher band marks the instant of the blast, which the two long, low
    // layers would otherwise blur.
    AddNoise(out, rng,
             {.duration = 0.06,
              .amp = 0.3,
              .decayTau = 0.015,
              .filter = Filter::Bandpass,
              .cutoffFrom = 1200,
              .q = 1.0});
    // The length has to cover the sparks added at the end too: the latest can start at 0.9 s and
    // ends 0.25 s later, at 1.15 s.
    PadTo(out, 1.4);
    ApplyRoom(out, 1.0, 0.5, 0.25);
    Drive(out, 2.5);
    // Sparks land after the drive, so the blast's saturation does not smear them.
    for (int i = 0; i < 5; ++i)
        AddBell(out, {.start = rng.Range(0.2, 0.9),
                      .freq = rng.Range(1500, 3000),
                      .duration = 0.25,
                      .amp = 0.07,
                      .ratio = 2.0,
                      .index = 1.0,
                      .decayTau = 0.06,
                      .indexTau = 0.02});
}

// The fish darts off with a splash.
void FishBombFly(Mono& out, Rng& rng) {
    // A short upward blip marks the launch, needed because the noise below takes 0.2 s to reach
    // its full level.
    AddTone(out, {.duration = 0.08, .freqFrom = 300, .freqTo = 700, .amp = 0.4, .decayTau = 0.03});
    AddNoise(out, rng,
             {.duration = 0.5,
              .amp = 1.0,
              .attack = 0.2,
              .decayTau = 0.15,
              .release = 0.05,
              .filter = Filter::Bandpass,
              .cutoffFrom = 400,
              .cutoffTo = 3200,
              .q = 2.5});
    // The tone lasts 0.45 s and the splash noise 0.5 s, so the flight ends on noise and not on a
    // held pitch.
    AddTone(out, {.duration = 0.45,
                  .freqFrom = 500,
                  .freqTo = 900,
                  .amp = 0.2,
                  .attack = 0.15,
                  .decayTau = 0.2,
                  .vibratoHz = 9,
                  .vibratoDepth = 0.03});
    PadTo(out, 0.55);
}

// Played for every landing pass of a cascade, so it is short and soft.
void JewelFalling(Mono& out, Rng& rng) {
    // Loud but very short: with a decay of 0.02 s the level comes from the first moments, so
    // frequent repeats do not pile up.
    AddTone(out, {.duration = 0.08,
                  .freqFrom = 320,
                  .freqTo = 170,
                  .glideSeconds = 0.03,
                  .amp = 0.8,
                  .decayTau = 0.02});
    AddNoise(out, rng,
             {.duration = 0.015,
              .amp = 0.25,
              .decayTau = 0.003,
              .filter = Filter::Bandpass,
              .cutoffFrom = 2500,
              .q = 1.0});
    PadTo(out, 0.1);
}

// The rope whistles as the hook swings in, then iron knocks on the piece at the strike.
void BoosterHook(Mono& out, Rng& rng) {
    AddNoise(out, rng,
             {.duration = 0.5,
              .amp = 0.5,
              .attack = 0.18,
              .release = 0.12,
              .filter = Filter::Bandpass,
              .cutoffFrom = 500,
              .cutoffTo = 1800,
              .q = 2.0});
    // The strike waits until 0.52 s, 0.02 s after the whistle ends, so the knock stands clear of
    // it. The ratio of 2.76 avoids the whole and half values the other bells here use, and the
    // index is at least twice theirs, for a clanging iron tone.
    AddBell(out, {.start = 0.52, .freq = 620, .duration = 0.3, .amp = 0.6, .ratio = 2.76, .index = 3.0,
                  .decayTau = 0.08, .indexTau = 0.03});
    // The low knock uses the same 0.52 s start as the bell, so both are heard as one blow. Move
    // the two starts together.
    AddTone(out, {.start = 0.52, .duration = 0.12, .freqFrom = 180, .freqTo = 110, .amp = 0.7,
                  .attack = 0.001, .decayTau = 0.04});
    PadTo(out, 0.86);
}

// A soft, low "uh-uh": two short falling notes, so a refused target is heard but not scolded.
void BoosterRefused(Mono& out, Rng&) {
    AddTone(out, {.duration = 0.09, .freqFrom = 392, .freqTo = 349, .wave = Wave::Triangle, .amp = 0.6,
                  .attack = 0.006, .decayTau = 0.05, .release = 0.02});
    // The first note stops at 0.09 s and this one starts at 0.11 s, leaving a short break between
    // the syllables. It begins at 311, below the 349 where the first one ended, so the whole
    // figure keeps falling.
    AddTone(out, {.start = 0.11, .duration = 0.13, .freqFrom = 311, .freqTo = 262, .wave = Wave::Triangle,
                  .amp = 0.6, .attack = 0.006, .decayTau = 0.06, .release = 0.03});
    PadTo(out, 0.28);
}
}  // namespace

// Appends one recipe for each sound and leaves earlier entries of the list in place. A recipe
// stores the function and does not run it, so nothing is rendered here. A new sound function does
// nothing until it is paired with a name in this list.
void AddBoardEffects(std::vector<EffectRecipe>& out) {
    out.push_back({SoundName::TouchJewel, TouchJewel});
    // The name and the function differ on purpose: the swap sound is filed under Error.
    // LineVerticalHorizontal and ColorBombMatch below are likewise paired with functions of other
    // names.
    out.push_back({SoundName::Error, SwapWhoosh});
    out.push_back({SoundName::LimitAlert, LimitAlert});
    out.push_back({SoundName::JewelMatch, JewelMatch});
    out.push_back({SoundName::Octopus, Octopus});
    out.push_back({SoundName::CreateBomb, CreateBomb});
    out.push_back({SoundName::CreateColorBomb, CreateColorBomb});
    out.push_back({SoundName::LineVerticalHorizontal, LineBlast});
    out.push_back({SoundName::JewelCrash, JewelCrash});
    out.push_back({SoundName::ColorBombMatch, ColorBombCharge});
    out.push_back({SoundName::ColorBombLaser, ColorBombLaser});
    out.push_back({SoundName::ColorbombExplosion, ColorBombExplosion});
    out.push_back({SoundName::FishBombFly, FishBombFly});
    // Only this entry and BoosterRefused give a third value; the rest of the list takes the
    // field's default.
    out.push_back({SoundName::JewelFalling, JewelFalling, -6.0});
    out.push_back({SoundName::BoosterHook, BoosterHook});
    out.push_back({SoundName::BoosterRefused, BoosterRefused, -6.0});
}

}  // namespace Veldane::Tools::Soundgen
