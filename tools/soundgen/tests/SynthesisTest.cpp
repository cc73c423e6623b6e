// Runs the synthesis in-process, so the sanitizer build checks the DSP code itself (the tool
// that the build runs is never instrumented).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "core/SoundNames.h"

using namespace Veldane::Tools::Soundgen;

namespace {

// Effects and music tracks are looked up by the game's own name lists and rendered straight to
// float clips, with no file in between. AllFiniteAndInRange is the shared check: it turns down
// NaN, infinity, samples beyond 1.0 either way, and an empty clip, which would otherwise pass with
// nothing examined. The remaining tests feed small scores to RenderTrack and the parsers, covering
// both the accepted notation and the complaint each kind of mistake must raise.
bool AllFiniteAndInRange(const Clip& clip) {
    for (float v : clip.samples)
        if (!std::isfinite(v) || std::abs(v) > 1.0f) return false;
    return !clip.samples.empty();
}

TEST(Synthesis, EveryEffectRendersFiniteSamples) {
    for (std::string_view name : Veldane::Core::kSoundNames) {
        const EffectRecipe* recipe = FindEffect(name);
        // Fatal, because the recipe is dereferenced on the next line.
        ASSERT_NE(recipe, nullptr) << name;
        EXPECT_TRUE(AllFiniteAndInRange(MakeEffect(*recipe))) << name;
    }
}

// Each track's band on a two-bar tune: every instrument and accompaniment in use, at a
// length the sanitizer build gets through quickly.
TEST(Synthesis, EveryBandRendersAStereoLoop) {
    for (std::string_view name : Veldane::Core::kMusicNames) {
        const TrackSpec* track = FindTrack(name);
        ASSERT_NE(track, nullptr) << name;
        // Works on a copy, which keeps the track's own instruments and bar length while the tune
        // is replaced.
        TrackSpec shortTrack = *track;
        // Each bar adds up to six eighths, 2+1+2+1 and 5+1, and each has one chord below.
        shortTrack.melody = "D5/2 B4 G4/2 A4 | B4/5 r |";
        shortTrack.chords = "G D7";
        // The doubling is moved onto these two bars, as the track's own range may lie beyond so
        // short a tune.
        shortTrack.doubling.fromBar = 0;
        shortTrack.doubling.toBar = 2;
        Clip clip;
        std::string error;
        ASSERT_TRUE(RenderTrack(shortTrack, clip, error)) << error;
        EXPECT_EQ(clip.channels, 2) << name;
        // The factor 2u is for the channels, the inner 2 for the bars. The length must match
        // exactly, so a ringing tail may not lengthen the loop.
        EXPECT_EQ(clip.samples.size(), 2u * SamplesFor(2 * track->barSeconds)) << name;
        EXPECT_TRUE(AllFiniteAndInRange(clip)) << name;
    }
}

TEST(Synthesis, ScoresMustFillWholeBarsAndMatchTheirChords) {
    struct Case {
        const char* melody;
        const char* chords;
        const char* complaint;  // empty when the track is sound
    };
    // The first case is the valid one: 2+1+2+1 eighths fill one bar under one chord. The second
    // puts a bar line after three eighths, the third stops at five, and the sixth has two bars for
    // one chord.
    const Case cases[] = {
        {"D5/2 B4 G4/2 B4 |", "G", ""},      {"D5/2 B4 | G4/2 B4 |", "G", "bar line"},
        {"D5/2 B4 G4/2", "G", "whole bars"}, {"H5/6 |", "G", "bad note"},
        {"D5/x B4 |", "G", "bad length"},    {"D5/6 | D5/6 |", "G", "chords"},
        {"D5/6 |", "Gsus", "bad chord"},
    };
    for (const Case& c : cases) {
        TrackSpec spec;
        spec.name = "Test";
        spec.melody = c.melody;
        spec.chords = c.chords;
        Clip clip;
        std::string error;
        bool ok = RenderTrack(spec, clip, error);
        if (*c.complaint == '\0') {
            EXPECT_TRUE(ok) << c.melody << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.melody;
            // Only a fragment is matched, so messages may be reworded as long as they keep it.
            EXPECT_NE(error.find(c.complaint), std::string::npos) << c.melody << ": " << error;
        }
    }
}

TEST(Synthesis, ParsesNotesAndChords) {
    std::vector<ScoreNote> notes;
    int total = 0;
    std::string error;
    // A note without a slash lasts one eighth, so the lengths 1, 2, 2, 1 give starts at 0, 1, 3
    // and 5 and a total of 6.
    ASSERT_TRUE(ParseMelody("A4 C#5/2 Bb3/2 r", notes, total, error)) << error;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(total, 6);
    EXPECT_EQ(notes[0].midi, 69);
    EXPECT_EQ(notes[1].midi, 73);
    EXPECT_EQ(notes[1].startEighth, 1);
    EXPECT_EQ(notes[2].midi, 58);
    EXPECT_EQ(notes[2].lengthEighths, 2);
    // A rest keeps its own entry and its time, marked by a negative midi value.
    EXPECT_LT(notes[3].midi, 0);
    EXPECT_EQ(notes[3].startEighth, 5);

    std::vector<Chord> chords;
    // The bar sign adds no chord. Pitch classes count semitones up from C, so F# is 6 and Bb is
    // 10.
    ASSERT_TRUE(ParseChords("F#m | Bb D7", chords, error)) << error;
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords[0].rootPitchClass, 6);
    EXPECT_TRUE(chords[0].minor);
    EXPECT_EQ(chords[1].rootPitchClass, 10);
    EXPECT_FALSE(chords[1].minor);
    EXPECT_TRUE(chords[2].seventh);
}

}  // namespace
