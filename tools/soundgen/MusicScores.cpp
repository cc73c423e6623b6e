// The game's tunes. Each is a loop in 6/8, the rolling metre of sea songs: A and B phrases
// that end on a pick-up back into the first bar.
#include "Music.h"
#include "core/SoundNames.h"

namespace Veldane::Tools::Soundgen {

namespace {
using namespace Veldane::Core;

// Title: D minor, broad and a little heroic, the harbour at dawn.
const char* const TITLE_MELODY =
    "A4/2 A4 D5/3 | F5/2 E5 D5/2 A4 | C5/2 E5 G5/2 E5 | D5/2 C5 G4/3 | "
    "A4/2 A4 D5/3 | F5/2 G5 A5/2 F5 | G5/2 E5 C5/2 E5 | E5/2 D5 C#5/3 | "
    "F5/2 A5 A5/2 G5 | E5/2 G5 G5/2 F5 | D5/2 F5 F5/2 E5 | C#5/2 E5 A4/3 | "
    "D5/2 F5 Bb4/2 D5 | E5/2 G5 C5/2 E5 | E5/2 C#5 A4/2 C#5 | D5/4 r/2 |";
// One name stands for one bar, so these sixteen chords cover the sixteen bars of the melody above.
// Here "|" separates groups of four chords, while in the melody it closes a single bar. Adding or
// dropping a bar means editing both tables.
const char* const TITLE_CHORDS = "Dm Dm C C | Dm F C A | F C Dm A | Bb C A Dm";

// Level map: G major, a jaunty walk along the coast.
const char* const MAP_MELODY =
    "D5/2 B4 G4/2 B4 | D5/2 G5 D5/2 B4 | C5/2 E5 G5/2 E5 | D5/2 C5 B4/2 A4 | "
    "B4/2 D5 G5/2 F#5 | E5/2 D5 B4/2 G4 | A4/2 C5 E5/2 C5 | D5/5 r | "
    "B4/2 E5 E5/2 F#5 | G5/2 F#5 E5/2 B4 | E5/2 G5 A5/2 G5 | F#5/2 E5 D5/3 | "
    "B4/2 E5 E5/2 F#5 | G5/2 F#5 G5/2 A5 | G5/2 E5 D5/2 C5 | A4/3 D5/3 | "
    "D5/2 B4 G4/2 B4 | D5/2 G5 D5/2 B4 | C5/2 E5 G5/2 E5 | D5/2 C5 B4/2 A4 | "
    "B4/2 D5 G5/2 F#5 | E5/2 D5 B4/2 G4 | A4/2 B4 C5/2 A4 | G4/3 D4 G4 B4 |";
// Twenty-four chords for twenty-four bars. The opening four bars of tune and harmony come back at
// bar 17, and the last bar, G4/3 D4 G4 B4, fills its six eighths with a run that leads into the D5
// of bar 1.
const char* const MAP_CHORDS = "G G C D | G Em Am D | Em Em C D | Em Em C D | G G C D | G Em D7 G";

// Playing a level: C major, light and lilting so it can run for minutes without tiring.
const char* const GAME_MELODY =
    "E5/3 G5/2 E5 | C5/3 A4/3 | F5/2 E5 D5/2 C5 | D5/4 r/2 | "
    "E5/3 G5/2 E5 | A5/2 G5 E5/3 | F5/2 E5 D5/2 F5 | D5/3 B4/3 | "
    "C5/2 E5 A5/3 | G5/2 E5 B4/3 | A4/2 C5 F5/2 E5 | E5/2 D5 C5/3 | "
    "D5/2 F5 A5/2 F5 | G5/2 F5 D5/2 B4 | F5/2 E5 C5/2 A4 | B4/2 C5 D5/3 | "
    "E5/3 G5/2 E5 | C5/3 A4/3 | F5/2 E5 D5/2 C5 | D5/4 r/2 | "
    "E5/3 G5/2 E5 | A5/2 G5 E5/3 | F5/2 D5 B4/2 D5 | C5/4 r/2 |";
// The tune's last bar is C5/4 r/2, so two eighths of rest separate the closing C from the E5 that
// restarts the loop.
const char* const GAME_CHORDS = "C Am F G | C Am Dm G | Am Em F C | Dm G F G | C Am F G | C Am G7 C";

// Out of moves: E minor, slow, adrift on a grey sea.
const char* const FAIL_MELODY =
    "B4/3 G4/2 E4 | F#4/2 G4 A4/3 | G4/3 E4/3 | F#4/6 | "
    "B4/3 E5/2 D5 | C5/2 B4 A4/3 | A4/3 F#4/3 | B4/6 | "
    "E5/3 D5/2 C5 | B4/3 D5/3 | C5/2 B4 A4/2 G4 | F#4/3 D#5/3 | "
    "E5/3 B4/2 G4 | A4/3 C5/3 | B4/2 A4 F#4/2 D#4 | E4/6 |";
// Accidentals in the tune follow these chords: the D#5 of bar 12 and the D#4 of bar 15 both fall
// on B7, whose third is D#. Changing either chord would leave that note clashing.
const char* const FAIL_CHORDS = "Em Em C B7 | Em Am D B7 | C G Am B7 | Em Am B7 Em";

// Level won: D major, bright fanfare figures over a quick jig.
const char* const CLEAR_MELODY =
    "A4 D5 F#5 A5/3 | F#5/2 E5 D5/2 F#5 | G5/2 B5 A5/2 G5 | E5/3 A4/3 | "
    "A4 D5 F#5 A5/3 | B5/2 A5 F#5/2 D5 | E5/2 G5 B5/2 G5 | A5/2 G5 E5/3 | "
    "G5/2 F#5 E5/2 D5 | F#5/2 E5 D5/2 A4 | B4/2 D5 G5/2 F#5 | E5/3 C#5/3 | "
    "D5/2 F#5 B5/2 A5 | G5/2 F#5 E5/2 D5 | E5/2 G5 B5/2 G5 | A5/3 E5/3 | "
    "F#5/2 A5 D6/3 | B5/2 A5 G5/2 E5 | C#5/2 E5 A5/2 G5 | F#5/3 D5/2 A4 |";
// Five groups of four make twenty bars, the same number that the bell doubling of this track
// spans.
const char* const CLEAR_CHORDS = "D D G A | D Bm G A7 | G D G A | Bm G Em A7 | D G A7 D";

// Designated initialisers must follow the declaration order of TrackSpec, and a field left out
// keeps its default: no track sets peakDb, so all use -6 dB. Each name also has to be a known
// music name, or CheckCoverage in main.cpp stops the run.
std::vector<TrackSpec> BuildTracks() {
    std::vector<TrackSpec> t;
    // A bar is given as 63000 samples, which makes each eighth exactly 10500. Doubling bars count
    // from 0 and exclude toBar, so 8 to 16 is the second half of the tune, played an octave (12
    // semitones) up.
    t.push_back(
        {.name = MusicName::TitleMusic,
         .barSeconds = 63000.0 / SAMPLE_RATE,
         .melody = TITLE_MELODY,
         .chords = TITLE_CHORDS,
         .lead = Lead::Reed,
         .leadGain = 0.5,
         .doubling = {.instrument = Lead::Whistle, .fromBar = 8, .toBar = 16, .transpose = 12, .gain = 0.2},
         .comp = Comp::OomPahPah,
         .compGain = 0.1,
         .bassGain = 0.4,
         .drums = "X..x..",
         .shaker = "s.ss.s",
         .seaGain = 0.5,
         .reverbWet = 0.3});
    // Bars 16 to 23 are the return of the opening phrase, so the whistle joins only there. 24 bars
    // of 1.25 s give a 30 s loop.
    t.push_back(
        {.name = MusicName::LevelMusic,
         .barSeconds = 1.25,
         .melody = MAP_MELODY,
         .chords = MAP_CHORDS,
         .lead = Lead::Reed,
         .leadGain = 0.5,
         .doubling = {.instrument = Lead::Whistle, .fromBar = 16, .toBar = 24, .transpose = 12, .gain = 0.18},
         .comp = Comp::OomPahPah,
         .compGain = 0.1,
         .bassGain = 0.4,
         .drums = "X..x.x",
         .shaker = "SssSss",
         .reverbWet = 0.22});
    // The drum has soft strokes only, on eighths 0 and 3, and the shaker answers on 2 and 5. The
    // bell covers the middle eight bars and leaves the opening and its return to the whistle
    // alone.
    t.push_back(
        {.name = MusicName::GameMusic,
         .barSeconds = 1.2,
         .melody = GAME_MELODY,
         .chords = GAME_CHORDS,
         .lead = Lead::Whistle,
         .leadGain = 0.35,
         .doubling = {.instrument = Lead::Bell, .fromBar = 8, .toBar = 16, .transpose = 12, .gain = 0.12},
         .comp = Comp::Arpeggio,
         .compGain = 0.22,
         .bassGain = 0.3,
         .drums = "x..x..",
         .shaker = "..s..s",
         .reverbWet = 0.25});
    // Drums and shaker are left out and stay null, meaning no pattern. The empty doubling spans
    // bars 0 to 0 at zero gain, so there is no second instrument.
    t.push_back({.name = MusicName::FailMusic,
                 .barSeconds = 1.6,
                 .melody = FAIL_MELODY,
                 .chords = FAIL_CHORDS,
                 .lead = Lead::Whistle,
                 .leadGain = 0.4,
                 .doubling = {},
                 .comp = Comp::Pad,
                 .compGain = 0.12,
                 .bassGain = 0.3,
                 .seaGain = 0.6,
                 .reverbWet = 0.4});
    // The doubling range has to grow with the tune if bars are added, since toBar = 20 is the
    // present bar count and not a marker for the end.
    t.push_back(
        {.name = MusicName::ClearMusic,
         .barSeconds = 1.2,
         .melody = CLEAR_MELODY,
         .chords = CLEAR_CHORDS,
         .lead = Lead::Reed,
         .leadGain = 0.5,
         .doubling = {.instrument = Lead::Bell, .fromBar = 0, .toBar = 20, .transpose = 12, .gain = 0.15},
         .comp = Comp::OomPahPah,
         .compGain = 0.1,
         .bassGain = 0.4,
         .drums = "X.xX.x",
         .shaker = "SsSSsS",
         .reverbWet = 0.22});
    return t;
}
}  // namespace

const std::vector<TrackSpec>& MusicTracks() {
    // Built on the first call and never changed afterwards, so references and pointers to its
    // elements stay valid for the rest of the program.
    static const std::vector<TrackSpec> tracks = BuildTracks();
    return tracks;
}

}  // namespace Veldane::Tools::Soundgen
