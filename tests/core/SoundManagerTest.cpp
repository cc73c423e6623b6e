/*
 * Runs the sound manager and the background music against an audio backend that makes no sound but
 * records the calls it gets. Effects are either played directly or queued and flushed, while music
 * requests go through the manager to the music component, which fades the volume over frames. The
 * backend takes its clock from the world, so clips end only as the world is stepped. The sound and
 * music switches live in the protected profile, so that has to be attached first.
 */
#include <gtest/gtest.h>

#include "core/BackgroundMusic.h"
#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "core/SoundManager.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/headless/NullAudio.h"
#include "game/common/board/GameAudio.h"
#include "presentation/PlaySound.h"

using namespace Veldane;
using Core::BackgroundMusic;
using Core::ProtectedSettingsStore;
using Core::SoundManager;

namespace {

struct Sound : ::testing::Test {
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    // Declared before the world, so components still have a backend if they touch it while being
    // destroyed.
    Engine::NullAudio audio;
    Engine::AudioSystem* previous = nullptr;
    std::unique_ptr<Engine::World> world;
    SoundManager* sound = nullptr;
    BackgroundMusic* music = nullptr;

    void SetUp() override {
        ProtectedSettingsStore::Attach(store.get());
        // Both switches are on before the manager is created, so every test starts unmuted.
        ProtectedSettingsStore::SetInt("sound_enabled", 1);
        ProtectedSettingsStore::SetInt("music_enabled", 1);
        previous = Engine::AudioSystem::SetCurrent(&audio);
        // Effects last half a second, or 30 frames, so a test can outwait one; the 20-second music
        // outlasts the short waits used here.
        for (const char* name : {"JewelMatch", "Ice", "LineVerticalHorizontal", "Button"}) audio.AddClip(name, 0.5f);
        for (const char* name : {"LevelMusic", "GameMusic"}) audio.AddClip(name, 20.0f);
        world = std::make_unique<Engine::World>();
        audio.SetClock([this] { return world->time().realtimeSinceStartup; });
        auto& m = world->CreateObject("BackgroundMusic").AddComponent<BackgroundMusic>();
        m.bgms = {"LevelMusic", "GameMusic"};
        // Set before the first step, so the opening frame already starts this music.
        m.initialClip = "LevelMusic";
        auto& s = world->CreateObject("SoundManager").AddComponent<SoundManager>();
        s.sounds = {"JewelMatch", "Ice", "LineVerticalHorizontal", "Button"};
        world->Step();
        sound = &s;
        music = &m;
    }
    void TearDown() override {
        // The world goes while its audio backend and profile are still in place.
        world.reset();
        Engine::AudioSystem::SetCurrent(previous);
        ProtectedSettingsStore::Attach(nullptr);
    }
};

}  // namespace

TEST_F(Sound, QueuedKeysPlayOncePerFlushAndDelayedKeysWaitForAnImmediateOne) {
    for (int i = 0; i < 20; ++i) sound->AddKeepSoundKey("JewelMatch");
    sound->AddKeepSoundKey("Ice");
    sound->PlayKeepSounds();
    // Twenty requests for one key collapse into a single play, which keeps a large match from
    // stacking the same clip.
    EXPECT_EQ(audio.PlayedNames(), (std::vector<std::string>{"Ice", "JewelMatch"}));  // last queued first

    audio.ClearCalls();
    sound->AddKeepDelaySoundKey("LineVerticalHorizontal", 0.5f);
    sound->AddKeepDelaySoundKey("LineVerticalHorizontal", 0.1f);  // already queued: ignored
    sound->PlayKeepSounds();  // no immediate key: nothing, the delayed one stays queued
    for (int i = 0; i < 60; ++i) world->Step();
    EXPECT_TRUE(audio.PlayedNames().empty());
    sound->AddKeepSoundKey("Ice");
    sound->PlayKeepSounds();
    EXPECT_EQ(audio.PlayedNames(), (std::vector<std::string>{"Ice"}));
    // The delay runs from the flush that released the key, not from when it was queued 60 frames
    // earlier. After 25 frames the ignored 0.1 s would have sounded already; after 35, or 0.58 s,
    // the original 0.5 s has passed.
    for (int i = 0; i < 25; ++i) world->Step();  // 0.42 s
    EXPECT_EQ(audio.CountPlays("LineVerticalHorizontal"), 0);
    for (int i = 0; i < 10; ++i) world->Step();
    EXPECT_EQ(audio.CountPlays("LineVerticalHorizontal"), 1);
}

TEST_F(Sound, MutedEffectsAreSkippedAndUnknownNamesPlayNothing) {
    sound->ToggleSound();
    EXPECT_TRUE(sound->sfxMute);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("sound_enabled"), 0);
    sound->PlaySound("Button");
    sound->ToggleSound();
    sound->PlaySound("NoSuchSound");
    sound->PlaySound("Button", true);
    // One entry shows that neither the muted call nor the unknown name reached the backend.
    EXPECT_EQ(audio.PlayedNames(), (std::vector<std::string>{"Button"}));
    // No frame passes between playing and stopping, so the silence comes from the stop and not
    // from the clip running out.
    sound->StopSound("Button");
    std::vector<const Engine::AudioClip*> playing;
    audio.PlayingClips(playing);
    EXPECT_TRUE(playing.empty());
}

TEST_F(Sound, PlayingTheSameMusicDipsAndReturnsWithoutRestarting) {
    ASSERT_EQ(music->CurrentMusicName(), "LevelMusic");
    // Starts are counted before and after, because a restart of the same clip would not show in
    // the current music's name.
    const size_t musicStarts = std::count_if(audio.calls().begin(), audio.calls().end(),
                                             [](const auto& c) { return c.kind == Engine::NullAudio::Call::Kind::PlayMusic; });
    sound->PlayBGM("LevelMusic");
    world->Step();
    EXPECT_LT(audio.MusicVolume(), 0.1f);  // the fade in starts from silence
    // The fade takes about a second: 31 frames in, the volume is near one half, and after 71 it is
    // full.
    for (int i = 0; i < 30; ++i) world->Step();
    EXPECT_NEAR(audio.MusicVolume(), 0.5f, 0.05f);
    for (int i = 0; i < 40; ++i) world->Step();
    EXPECT_NEAR(audio.MusicVolume(), 1.0f, 1e-4);
    const size_t after = std::count_if(audio.calls().begin(), audio.calls().end(),
                                       [](const auto& c) { return c.kind == Engine::NullAudio::Call::Kind::PlayMusic; });
    EXPECT_EQ(after, musicStarts);

    sound->PlayBGM("GameMusic");
    EXPECT_EQ(music->CurrentMusicName(), "GameMusic");
    ASSERT_NE(audio.CurrentMusic(), nullptr);
    EXPECT_EQ(audio.CurrentMusic()->name(), "GameMusic");
    sound->FadeVolumeBGM(true, 1.0f);
    // 70 frames are about 1.17 s, enough for the one-second fade to silence to finish.
    for (int i = 0; i < 70; ++i) world->Step();
    EXPECT_NEAR(audio.MusicVolume(), 0.0f, 1e-4);
}

TEST_F(Sound, MusicSwitchedOnAgainRestartsTheLastMusic) {
    sound->PlayBGM("GameMusic");
    sound->ToggleMusic();  // off
    EXPECT_TRUE(audio.MusicMuted());
    EXPECT_EQ(ProtectedSettingsStore::GetInt("music_enabled"), 0);
    // Muting silences the music but does not stop the choice of clip from changing, so switching
    // on again resumes with this one rather than GameMusic.
    sound->PlayBGM("LevelMusic");  // switched while muted
    EXPECT_EQ(audio.CurrentMusic()->name(), "LevelMusic");
    sound->ToggleMusic();  // on: the current music starts again at full volume and fades in
    EXPECT_FALSE(audio.MusicMuted());
    EXPECT_EQ(audio.CurrentMusic()->name(), "LevelMusic");
    for (int i = 0; i < 70; ++i) world->Step();
    EXPECT_NEAR(audio.MusicVolume(), 1.0f, 1e-4);
}

TEST_F(Sound, TheLevelMapPlaysItsMusicWhenItLoadsAndDuplicatesRemoveThemselves) {
    // The scene creates a second manager. The first must survive the load, and the newcomer must
    // give way without taking over the static instance.
    world->RegisterScene("LevelScene", [](Engine::World& w) {
        w.CreateObject("SoundManager").AddComponent<SoundManager>();  // every scene brings one
    });
    sound->PlayBGM("GameMusic");
    world->LoadScene("LevelScene");
    world->Step();
    EXPECT_EQ(music->CurrentMusicName(), "LevelMusic");
    EXPECT_EQ(SoundManager::Instance, sound);
}

// The component that controls bind to: a sound, a looped one and its stop, through the sound
// manager and so under its sound switch.
TEST_F(Sound, ThePlaySoundComponentPlaysLoopsAndStopsThroughTheManager) {
    // The current scene audio is static, so the earlier one is kept and put back at the end of the
    // test.
    Core::SceneAudio* before = Core::SceneAudio::SetCurrent(&Game::Common::GameAudio::Shared());
    auto& binding = world->CreateObject("Chest").AddComponent<Presentation::PlaySound>();
    binding.Play("Ice");
    binding.PlayLooped("JewelMatch");
    binding.Play("NoSuchSound");
    std::vector<std::pair<std::string, bool>> plays;
    for (const auto& c : audio.calls())
        if (c.kind == Engine::NullAudio::Call::Kind::Play) plays.emplace_back(c.name, c.loop);
    EXPECT_EQ(plays, (std::vector<std::pair<std::string, bool>>{{"Ice", false}, {"JewelMatch", true}}));
    // By now the half-second Ice has ended, which leaves the looped clip as the only one playing.
    for (int i = 0; i < 90; ++i) world->Step();  // 1.5 s: the half-second loop plays on
    std::vector<const Engine::AudioClip*> playing;
    audio.PlayingClips(playing);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->name(), "JewelMatch");
    binding.Stop("JewelMatch");
    // Emptied first so that the clip found earlier cannot be mistaken for one still playing.
    playing.clear();
    audio.PlayingClips(playing);
    EXPECT_TRUE(playing.empty());

    sound->ToggleSound();  // off: the binding is silent too
    audio.ClearCalls();
    binding.Play("Ice");
    binding.PlayLooped("Ice");
    EXPECT_TRUE(audio.PlayedNames().empty());
    Core::SceneAudio::SetCurrent(before);
}
