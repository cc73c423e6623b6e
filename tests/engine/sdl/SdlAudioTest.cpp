/*
 * Exercises the SDL audio system against real files, from opening a device through loading clips
 * to playing, stopping and fading them. Tests write short tones to a scratch folder, register it
 * and then load clips by bare name. The driver is picked through the SDL_AUDIODRIVER environment
 * variable, which the whole process shares, so a test that changes it must put it back. Playback
 * runs on its own clock, so the tests poll or sleep past a clip's length instead of expecting an
 * immediate end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/ScratchDir.h"
#include "engine/WavFile.h"
#include "core/SoundNames.h"
#include "engine/sdl/SdlAudio.h"

using namespace Veldane::Engine;
using Veldane::Testing::ScratchDir;
using Veldane::Testing::ToneWav;

namespace {

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Polls until `done` holds or `seconds` pass; the dummy device plays in real time.
template <class F>
bool Eventually(F done, double seconds = 10.0) {  // generous: a loaded CI machine runs audio threads late
    // The steady clock keeps the deadline right even if the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        Sleep(0.01);
    }
    // One last look, in case the condition came true during the final sleep.
    return done();
}

// Gives each test its own folder and an audio system with eight voices. The folder is declared
// before the audio system, so it is destroyed after it and the files outlive their user.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Ding.wav", ToneWav(0.2));
        dir.Write("Theme.wav", ToneWav(0.5, 44100, 2));
        // Starts like a WAV but has no valid chunks, so the file is found and then fails to
        // decode.
        dir.Write("Garbage.wav", "RIFF....WAVEjunk");
        audio = Sdl::OpenAudio({8});
        ASSERT_NE(audio, nullptr);
        audio->AddSoundFolder(dir.Path());
    }
    ScratchDir dir;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace

TEST_F(MixerAudio, OpensTheDummyDeviceAndPlaysAClipToItsEnd) {
    EXPECT_STREQ(audio->backendName(), "dummy");
    EXPECT_EQ(audio->voiceCount(), 8);
    const AudioClip* ding = audio->LoadClip("Ding");
    ASSERT_NE(ding, nullptr);
    EXPECT_NEAR(ding->length(), 0.2f, 0.01f);
    // The same pointer comes back, so callers can compare clips by address.
    EXPECT_EQ(audio->LoadClip("Ding"), ding) << "loaded once";

    const VoiceId voice = audio->Play(*ding, 0.5f);
    ASSERT_NE(voice, kNoVoice);
    EXPECT_TRUE(audio->IsPlaying(voice));
    EXPECT_EQ(audio->ClipOf(voice), ding);
    std::vector<const AudioClip*> playing;
    audio->PlayingClips(playing);
    EXPECT_EQ(playing, std::vector<const AudioClip*>{ding});
    EXPECT_TRUE(Eventually([&] { return !audio->IsPlaying(voice); }));
    // Once a voice has ended its id no longer leads to a clip.
    EXPECT_EQ(audio->ClipOf(voice), nullptr);
}

TEST_F(MixerAudio, StopsVoicesAndIgnoresStaleIds) {
    const AudioClip* ding = audio->LoadClip("Ding");
    ASSERT_NE(ding, nullptr);
    const VoiceId looped = audio->Play(*ding, 1.0f, true);
    const VoiceId other = audio->Play(*ding);
    ASSERT_NE(looped, kNoVoice);
    // Longer than the 0.2 s clip, so a voice still playing afterwards must have started over.
    Sleep(0.3);
    EXPECT_TRUE(audio->IsPlaying(looped)) << "a looped voice outlives its clip";
    audio->Stop(looped);
    EXPECT_FALSE(audio->IsPlaying(looped));
    // The stopped voice's channel may be reused; the old id must not reach the new sound.
    std::vector<VoiceId> fresh;
    for (int i = 0; i < 8; ++i) fresh.push_back(audio->Play(*ding, 1.0f, true));
    // Eight new looped voices compete for eight channels, so the one this id used to own is taken
    // again. An id that meant just a channel number would silence the newcomer.
    audio->Stop(looped);
    audio->Stop(other);
    int alive = 0;
    for (VoiceId v : fresh) alive += audio->IsPlaying(v) ? 1 : 0;
    EXPECT_GE(alive, 7);
    // Looped voices do not end by themselves, so the mixer stays full. Play then refuses with
    // kNoVoice and does not cut off an older sound.
    EXPECT_EQ(audio->Play(*ding), kNoVoice) << "every voice is busy";
    audio->StopAll();
    for (VoiceId v : fresh) EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(MixerAudio, MusicPlaysMutedFadesOutAndStops) {
    const AudioClip* theme = audio->LoadClip("Theme");
    ASSERT_NE(theme, nullptr);
    audio->PlayMusic(*theme, true, 0.05f);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->CurrentMusic(), theme);
    audio->SetMusicMuted(true);
    // The theme lasts 0.5 s, so it has to loop at least once while muted to be playing still.
    Sleep(0.6);
    EXPECT_TRUE(audio->IsMusicPlaying()) << "muted looping music goes on";
    audio->SetMusicMuted(false);
    audio->FadeOutMusic(0.1f);
    // The fade runs in real time and has to be waited for, whereas StopMusic further down takes
    // effect before it returns.
    EXPECT_TRUE(Eventually([&] { return !audio->IsMusicPlaying(); }));
    EXPECT_EQ(audio->CurrentMusic(), nullptr);

    audio->PlayMusic(*theme, false);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(MixerAudio, MissingAndUndecodableSoundsGiveNoClip) {
    EXPECT_EQ(audio->LoadClip("NoSuchSound"), nullptr);
    EXPECT_EQ(audio->LoadClip("Garbage"), nullptr);
    EXPECT_EQ(audio->LoadClip("../Ding"), nullptr);
    // Failed loads leave no entry behind, neither for an absent file nor for one that would not
    // decode.
    EXPECT_EQ(audio->loadedClipCount(), 0u);
}

// Restores the test's audio driver however the test ends.
struct AudioDriverScope {
    explicit AudioDriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    // Sets "dummy" outright and does not remember the earlier value, so the tests count on that
    // being the normal driver.
    ~AudioDriverScope() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// Covers the two steps of the fallback. With an unknown driver the dummy device is opened, and
// with the dummy ruled out the caller still gets an object, whose backend is called "null", so
// there is no null pointer to handle.
TEST(MixerFallback, AnUnusableDeviceFallsBackToDummyThenToSilence) {
    AudioDriverScope scope("no-such-driver");
    std::unique_ptr<AudioSystem> audio = Sdl::OpenAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->backendName(), "dummy");
    // Closes the first system before the second one opens.
    audio.reset();

    Sdl::AudioOptions noDummy;
    noDummy.allowDummy = false;
    audio = Sdl::OpenAudio(noDummy);
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->backendName(), "null");
}

// The disk device writes what it mixes, so the test hears whether a sound really played.
TEST(MixerOutput, APlayedClipReachesTheDeviceAtItsVolume) {
    ScratchDir dir;
    dir.Write("Ding.wav", ToneWav(0.3));
    const std::string out = dir / "out.raw";
    // These two variables belong to SDL's disk driver: the first names the output file, and the
    // zero delay lets it write without keeping to real time.
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    const auto loudest = [&](float volume) {
        // Removes the previous run's output, so a run that writes nothing cannot be judged by old
        // samples.
        std::remove(out.c_str());
        // Declared before the audio system, so the driver setting is restored only after the
        // device has closed.
        AudioDriverScope scope("disk");
        std::unique_ptr<AudioSystem> audio = Sdl::OpenAudio();
        EXPECT_STREQ(audio->backendName(), "disk");
        audio->AddSoundFolder(dir.Path());
        const AudioClip* ding = audio->LoadClip("Ding");
        EXPECT_NE(ding, nullptr);
        // A peak cannot be negative, so -1 fails the comparisons below and is not mistaken for
        // silence.
        if (!ding) return -1;
        const VoiceId v = audio->Play(*ding, volume);
        Eventually([&] { return !audio->IsPlaying(v); });
        audio.reset();  // closes the file
        std::ifstream in(out, std::ios::binary);
        int peak = 0;
        int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), 2)) peak = std::max(peak, std::abs(int(sample)));
        return peak;
    };
    const int full = loudest(1.0f);
    const int quarter = loudest(0.25f);
    const int silent = loudest(0.0f);
    EXPECT_GT(full, 6000) << "the tone's amplitude is 8000";
    // For a full peak of 8000 this expects 2000, give or take 400.
    EXPECT_NEAR(quarter, full / 4, full / 20);
    EXPECT_EQ(silent, 0);
}

// The build synthesises one file per name the game plays; the mixer must take every one.
TEST(MixerGameSounds, EveryGeneratedSoundAndMusicDecodes) {
    std::unique_ptr<AudioSystem> audio = Sdl::OpenAudio();
    audio->AddSoundFolder(std::string(VELDANE_BUILD_DIR) + "/generated/Sounds");
    std::vector<std::string> names(std::begin(Veldane::Core::kSoundNames), std::end(Veldane::Core::kSoundNames));
    // Effects and music go into one list, since both load through the same LoadClip.
    names.insert(names.end(), std::begin(Veldane::Core::kMusicNames), std::end(Veldane::Core::kMusicNames));
    for (const std::string& name : names) {
        const AudioClip* clip = audio->LoadClip(name);
        // A null clip ends the test here, because the next line would dereference it.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
    }
    const AudioClip* match = audio->LoadClip(std::string(Veldane::Core::SoundName::JewelMatch));
    EXPECT_TRUE(audio->IsPlaying(audio->Play(*match)));
    audio->PlayMusic(*audio->LoadClip(std::string(Veldane::Core::MusicName::GameMusic)), true, 0.5f);
    EXPECT_TRUE(audio->IsMusicPlaying());
}
