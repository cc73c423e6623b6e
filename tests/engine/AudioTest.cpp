/*
 * Runs the WAV header parser on valid and damaged byte strings, then drives the silent audio
 * backend and reads back what it did. No sound is played: the backend works out from a clock which
 * voices and music are still going, and keeps a list of the calls made to it. Most tests set that
 * clock by hand through a small fixture, so a clip ends exactly when the test says; the last one
 * leaves the clock alone and steps a world instead. Tests that touch the global search roots or
 * the current audio system put them back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/ScratchDir.h"
#include "engine/WavFile.h"
#include "engine/World.h"
#include "engine/headless/NullAudio.h"

using namespace Veldane::Engine;
using Veldane::Testing::ScratchDir;
using Veldane::Testing::ToneWav;

namespace {

// The pointer borrows the string's own storage, so the string must stay alive and unchanged while
// the parser reads.
const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// A NullAudio on a clock the test moves by hand.
struct ClockedAudio {
    // In seconds. The clock reads this member through the captured this pointer, so a copied or
    // moved fixture would still follow the original object's time.
    double now = 0.0;
    NullAudio audio{4};
    ClockedAudio() {
        audio.SetClock([this] { return now; });
    }
};

}  // namespace

TEST(WavHeader, ReadsFormatAndLengthAndRefusesWhatIsNotPcmWav) {
    const std::string tone = ToneWav(0.5, 22050, 1);
    WavInfo info;
    ASSERT_TRUE(ParseWavHeader(Bytes(tone), tone.size(), info));
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_NEAR(info.seconds(), 0.5, 1e-4);

    // An odd-sized LIST chunk before "fmt " and "data" is skipped with its pad byte.
    std::string listed = tone.substr(0, 12) +
                         std::string(
                             "LIST\x03\x00\x00\x00"
                             "abc\0",
                             12) +
                         tone.substr(12);
    // The inserted chunk takes 8 header bytes, 3 data bytes and 1 pad byte, 12 in all. The RIFF
    // size in the first 12 bytes is not raised to match, and the header must still parse.
    ASSERT_TRUE(ParseWavHeader(Bytes(listed), listed.size(), info));
    EXPECT_NEAR(info.seconds(), 0.5, 1e-4);

    std::string compressed = tone;
    // The low byte of the format tag: 12 bytes of RIFF header plus the 8-byte "fmt " chunk header
    // come before it.
    compressed[20] = 2;  // ADPCM
    // In order: nothing, a bare magic, a cut inside the "fmt " chunk, a wrong magic, a compressed
    // format, and a file whose 24-byte "fmt " chunk (bytes 12 to 35) is removed so that "data"
    // comes first.
    const std::string cases[] = {"",
                                 "RIFF",
                                 tone.substr(0, 30),
                                 std::string("RIFX") + tone.substr(4),
                                 compressed,
                                 tone.substr(0, 12) + tone.substr(36)};  // data before fmt
    for (const std::string& bad : cases)
        EXPECT_FALSE(ParseWavHeader(Bytes(bad), bad.size(), info)) << bad.size();
}

TEST(NullAudio, RecordsEveryPlayWithItsTimeAndFreesVoicesAfterTheClip) {
    ClockedAudio t;
    const AudioClip* match = t.audio.AddClip("JewelMatch", 0.5f);
    const AudioClip* fall = t.audio.AddClip("JewelFalling", 0.2f);
    const VoiceId a = t.audio.Play(*match, 0.8f);
    t.now = 0.3;
    const VoiceId b = t.audio.Play(*fall, 1.0f, true);
    ASSERT_NE(a, kNoVoice);
    ASSERT_NE(b, kNoVoice);
    EXPECT_TRUE(t.audio.IsPlaying(a));
    EXPECT_FLOAT_EQ(t.audio.VolumeOf(a), 0.8f);

    // Both clip lengths have passed by now: the first ended at 0.5, and the second, started at 0.3
    // and 0.2 s long, would also have ended at 0.5 if it did not loop.
    t.now = 0.6;
    EXPECT_FALSE(t.audio.IsPlaying(a)) << "ended after its 0.5 s";
    EXPECT_TRUE(t.audio.IsPlaying(b)) << "looping";
    std::vector<const AudioClip*> playing;
    t.audio.PlayingClips(playing);
    EXPECT_EQ(playing, std::vector<const AudioClip*>{fall});

    t.audio.Stop(b);
    EXPECT_FALSE(t.audio.IsPlaying(b));
    // Only plays give names here, so the stop adds none, though it is the third entry in the call
    // list below.
    EXPECT_EQ(t.audio.PlayedNames(), (std::vector<std::string>{"JewelMatch", "JewelFalling"}));
    const auto& calls = t.audio.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].time, 0.0);
    EXPECT_EQ(calls[1].time, 0.3);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, NullAudio::Call::Kind::Stop);
    // Stop was given only a voice id, yet its record carries the name of the clip that voice was
    // playing.
    EXPECT_EQ(calls[2].name, "JewelFalling");
    EXPECT_EQ(calls[2].time, 0.6);
}

TEST(NullAudio, AVoicePoolRunsOutAndStaleIdsDoNotReachNewSounds) {
    ClockedAudio t;  // four voices
    const AudioClip* clip = t.audio.AddClip("Button", 1.0f);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 4; ++i) voices.push_back(t.audio.Play(*clip));
    // The clock never moves in this test, so no voice frees itself. A fifth play is turned away
    // and does not cut off an older sound.
    EXPECT_EQ(t.audio.Play(*clip), kNoVoice);
    EXPECT_EQ(t.audio.CountPlays("Button"), 5) << "a play without a voice is still recorded";

    t.audio.Stop(voices[2]);
    const VoiceId reused = t.audio.Play(*clip);
    ASSERT_NE(reused, kNoVoice);
    // The new sound can only have gone into the voice just freed, so the differing id shows that
    // an id names one play and not a slot.
    EXPECT_NE(reused, voices[2]);
    t.audio.Stop(voices[2]);  // stale: must not stop the new sound in the same voice
    EXPECT_TRUE(t.audio.IsPlaying(reused));
    t.audio.SetVolume(voices[2], 0.1f);
    EXPECT_FLOAT_EQ(t.audio.VolumeOf(reused), 1.0f);

    t.audio.StopAll();
    // This includes the stale id at index 2, which must report false like the rest.
    for (VoiceId v : voices) EXPECT_FALSE(t.audio.IsPlaying(v));
    EXPECT_FALSE(t.audio.IsPlaying(kNoVoice));

    NullAudio other;
    EXPECT_EQ(other.Play(*clip), kNoVoice) << "a clip of another system";
}

TEST(NullAudio, MusicPlaysFadesOutAndMutesWithoutStopping) {
    ClockedAudio t;
    const AudioClip* level = t.audio.AddClip("LevelMusic", 30.0f);
    const AudioClip* clear = t.audio.AddClip("ClearMusic", 3.0f);
    t.audio.PlayMusic(*level, true, 1.0f);
    t.audio.SetMusicMuted(true);
    // Far past the clip's 30 s, so only looping can keep it playing.
    t.now = 100.0;
    EXPECT_TRUE(t.audio.IsMusicPlaying()) << "looping and muted, still playing";
    EXPECT_EQ(t.audio.CurrentMusic(), level);
    // The fade starts at 100.0 and lasts 1 s: at 100.5 the music still counts as playing, and at
    // 101.0 it has ended and there is no current clip.
    t.audio.FadeOutMusic(1.0f);
    t.now = 100.5;
    EXPECT_TRUE(t.audio.IsMusicPlaying());
    t.now = 101.0;
    EXPECT_FALSE(t.audio.IsMusicPlaying());
    EXPECT_EQ(t.audio.CurrentMusic(), nullptr);

    t.audio.PlayMusic(*clear, false);
    // The clip started at 101.0, so it ran out at 104.0.
    t.now = 104.5;
    EXPECT_FALSE(t.audio.IsMusicPlaying()) << "played once, 3 s long";
    // Volumes above 1 are clamped to 1.
    t.audio.SetMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(t.audio.MusicVolume(), 1.0f);

    std::vector<NullAudio::Call::Kind> kinds;
    for (const auto& c : t.audio.calls()) kinds.push_back(c.kind);
    using K = NullAudio::Call::Kind;
    // Music that ends by itself, through the fade or at the clip's end, adds no entry; only calls
    // from outside do.
    EXPECT_EQ(kinds, (std::vector<K>{K::PlayMusic, K::SetMusicMuted, K::FadeOutMusic, K::PlayMusic,
                                     K::SetMusicVolume}));
    EXPECT_FLOAT_EQ(t.audio.calls()[0].value, 1.0f) << "the fade-in";
}

TEST(NullAudio, LoadsClipsByNameFromFoldersThenTheSoundResources) {
    ScratchDir folder, root;
    folder.Write("Ding.wav", ToneWav(0.25));
    root.Write("Sounds/LevelMusic.wav", ToneWav(1.5, 8000));
    Resources::AddSearchRoot(root.Path());
    NullAudio audio;
    audio.AddSoundFolder(folder.Path());
    const AudioClip* ding = audio.LoadClip("Ding");
    const AudioClip* music = audio.LoadClip("LevelMusic");
    // Search roots are global, so they are cleared before the first ASSERT, which could leave the
    // test early and pass this folder on to later tests.
    Resources::ClearSearchRoots();
    ASSERT_NE(ding, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(ding->length(), 0.25f, 1e-3);
    EXPECT_NEAR(music->length(), 1.5f, 1e-3);
    EXPECT_EQ(ding->path(), folder / "Ding.wav");
    // A second load returns the same clip object. Neither this nor the two failed loads below
    // raises the loaded count, which stays at 2.
    EXPECT_EQ(audio.LoadClip("Ding"), ding);
    EXPECT_EQ(audio.LoadClip("Missing"), nullptr);
    // A name may not climb out of the sound folder.
    EXPECT_EQ(audio.LoadClip("../Ding"), nullptr);
    EXPECT_EQ(audio.loadedClipCount(), 2u);
}

TEST(NullAudio, FollowsTheWorldClockAndIsTheDefaultSystem) {
    World world;
    NullAudio audio;
    AudioSystem* previous = AudioSystem::SetCurrent(&audio);
    EXPECT_EQ(&AudioSystem::Current(), &audio);
    const AudioClip* clip = audio.AddClip("PopupMove", 0.25f);
    world.Step(0.1f);
    const VoiceId v = AudioSystem::Current().Play(*clip);
    // The sound starts at 0.1 and would end at 0.35. Two steps bring the clock to 0.3, still
    // inside it, and the third to 0.4, past it.
    for (int i = 0; i < 2; ++i) world.Step(0.1f);
    EXPECT_TRUE(audio.IsPlaying(v));
    world.Step(0.1f);
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_NEAR(audio.calls()[0].time, 0.1, 1e-6);
    // Null selects the built-in default, which is a separate object from the local one. The local
    // one must not stay current, since it is destroyed when the test ends.
    AudioSystem::SetCurrent(nullptr);
    EXPECT_STREQ(AudioSystem::Current().backendName(), "null");
    EXPECT_NE(&AudioSystem::Current(), &audio);
    AudioSystem::SetCurrent(previous);
}
