#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Dsp.h"

namespace Veldane::Tools::Soundgen {

enum class Lead { Reed, Whistle, Pluck, Bell };
enum class Comp { OomPahPah, Arpeggio, Pad };

// A second instrument playing the tune over bars [fromBar, toBar), shifted by `transpose`.
struct Doubling {
    Lead instrument = Lead::Bell;
    int fromBar = 0;
    int toBar = 0;
    int transpose = 12;
    double gain = 0.0;
};

// One music loop: its tune and harmony as note tables, and how the band plays them.
//
// Tunes are written as notes separated by spaces: a name with octave ("D5", "F#4", "Bb3") or
// "r" for a rest, optionally followed by "/n" for a length of n eighth notes (default 1);
// "|" marks a bar line and is checked. Chords are one name per bar ("G", "Em", "D7").
struct TrackSpec {
    std::string_view name;
    double barSeconds = 1.2;  // one bar of 6/8
    const char* melody = "";
    const char* chords = "";
    Lead lead = Lead::Reed;
    double leadGain = 0.5;
    Doubling doubling;
    Comp comp = Comp::OomPahPah;
    double compGain = 0.12;
    double bassGain = 0.35;
    const char* drums = nullptr;   // one bar, a character per eighth: 'X' strong, 'x' soft, '.' none
    const char* shaker = nullptr;  // likewise: 'S' accented, 's' soft
    double seaGain = 0.0;          // waves washing under the band
    double reverbWet = 0.2;
    double peakDb = -6.0;
};

const std::vector<TrackSpec>& MusicTracks();
const TrackSpec* FindTrack(std::string_view name);

// Renders the track as a stereo loop whose end runs seamlessly into its start.
bool RenderTrack(const TrackSpec& spec, Clip& out, std::string& error);

// Exposed for the tables' own checks.
struct ScoreNote {
    double midi = -1.0;  // below zero: a rest
    int startEighth = 0;
    int lengthEighths = 1;
};
bool ParseMelody(const char* text, std::vector<ScoreNote>& out, int& totalEighths, std::string& error);

struct Chord {
    int rootPitchClass = 0;
    bool minor = false;
    bool seventh = false;
};
bool ParseChords(const char* text, std::vector<Chord>& out, std::string& error);

}  // namespace Veldane::Tools::Soundgen
