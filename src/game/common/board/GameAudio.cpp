/*
 * Hands sound and music requests on to the one SoundManager, which is looked up anew on each call.
 * EnsurePlayers() has to run first: a request made while there is no manager is dropped without an
 * error and not repeated later. The router adds no fields of its own, so mute and volume settings
 * are not remembered here.
 */
#include "game/common/board/GameAudio.h"

#include <string>

#include "core/BackgroundMusic.h"
#include "core/SoundManager.h"
#include "core/SoundNames.h"
#include "engine/World.h"

namespace Veldane::Game::Common {

namespace {
constexpr float kAwardMusicDip = 0.6f;  // share of the volume the award's fade takes away
}  // namespace

using Core::SoundManager;

GameAudio& GameAudio::Shared() {
    static GameAudio audio;
    return audio;
}

void GameAudio::EnsurePlayers(Engine::World& world) {
    // Each player is made only while its instance pointer is null, so a later call keeps the
    // existing ones and just installs the shared router again.
    if (!Core::BackgroundMusic::instance) {
        auto& music = world.CreateObject("BackgroundMusic").AddComponent<Core::BackgroundMusic>();
        for (std::string_view name : Core::kMusicNames) music.bgms.emplace_back(name);
        music.initialClip = std::string(Core::MusicName::TitleMusic);
    }
    if (!SoundManager::Instance) {
        auto& sound = world.CreateObject("SoundManager").AddComponent<SoundManager>();
        for (std::string_view name : Core::kSoundNames) sound.sounds.emplace_back(name);
    }
    Core::SceneAudio::SetCurrent(&Shared());
}

void GameAudio::PlaySound(std::string_view name) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(std::string(name));
}

void GameAudio::PlayLoopedSound(std::string_view name) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(std::string(name), true);
}

void GameAudio::PlayDelay(float delaySeconds, std::string_view name) {
    if (SoundManager::Instance) SoundManager::Instance->PlayDelay(delaySeconds, std::string(name));
}

void GameAudio::StopSound(std::string_view name) {
    if (SoundManager::Instance) SoundManager::Instance->StopSound(std::string(name));
}

void GameAudio::FadeMusicDown() {
    // The second argument is the share of the volume to take away: 1.0 asks for all of it, while
    // DipMusic()'s 0.6 leaves 0.4.
    if (SoundManager::Instance) SoundManager::Instance->FadeVolumeBGM(true, 1.0f);
}

void GameAudio::FadeMusicBackUp() {
    if (SoundManager::Instance) SoundManager::Instance->FadeVolumeBGM(false, 1.0f);
}

void GameAudio::DipMusic() {
    // Down to 40 %: the award's blasts carry over the music, which the win music restores.
    if (SoundManager::Instance) SoundManager::Instance->FadeVolumeBGM(true, kAwardMusicDip);
}

void GameAudio::StopMusic() {
    if (SoundManager::Instance) SoundManager::Instance->StopBGMForce();
}

void GameAudio::SetEffectsMuted(bool muted) {
    if (SoundManager::Instance) SoundManager::Instance->SetSoundEnabled(!muted);
}

void GameAudio::SetMusicMuted(bool muted) {
    SoundManager* sound = SoundManager::Instance;
    if (!sound) return;
    sound->SetMusicEnabled(!muted);
    // Muting only switches the music off, but unmuting also asks for the current track, after the
    // switch so that music is already enabled by then.
    if (!muted) sound->PlayCurrenteBGM();
}

void GameAudio::RegisterSounds(const std::vector<std::string>& names) {
    // UnregisterSounds() takes nothing back, so a caller that registers on each visit passes the
    // same names to AddSounds() again.
    if (SoundManager::Instance) SoundManager::Instance->AddSounds(names);
}

void GameAudio::UnregisterSounds(const std::vector<std::string>& names) {
    // Every name stays known: the game-wide table already holds the scene's sounds.
    (void)names;
}

}  // namespace Veldane::Game::Common
