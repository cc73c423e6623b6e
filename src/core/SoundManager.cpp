/*
 * Plays named sound effects and passes music requests on to the background music component. Clips
 * are registered by name, and started voices are remembered so they can be stopped by name later.
 * Awake claims the single instance, then Start loads the clips, finds the music and reads the
 * stored mute setting. Sounds can also be queued under keys and released together by
 * PlayKeepSounds. Music calls do nothing when no music component was found.
 */
#include "core/SoundManager.h"

#include <algorithm>

#include "core/BackgroundMusic.h"
#include "core/ProtectedSettingsStore.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/World.h"

namespace Veldane::Core {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Awake() {
    if (!Core::ClaimSingleton(*this, Instance)) {
        duplicate = true;
        return;
    }
    keepSoundKeyList.reserve(16);
}

void SoundManager::Start() {
    // A copy that lost the claim in Awake must not load clips or look for the music.
    if (duplicate) return;
    AddSounds(sounds);
    if (Engine::GameObject* o = world().Find("BackgroundMusic")) music = o->GetComponent<BackgroundMusic>();
    if (!music) music = BackgroundMusic::instance;
    // Only a stored 1 means on; a missing key reads as 0 and leaves effects muted.
    sfxMute = ProtectedSettingsStore::GetInt("sound_enabled") != 1;
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SoundManager::AddSounds(const std::vector<std::string>& soundsToAdd) {
    auto& audio = Engine::AudioSystem::Current();
    for (const std::string& name : soundsToAdd) {
        if (nameToSound.count(name)) continue;  // the first registration stands
        // A clip that fails to load is not registered, so a later call with the same name tries
        // again.
        if (const Engine::AudioClip* clip = audio.LoadClip(name)) nameToSound.emplace(name, clip);
    }
}

void SoundManager::RemoveSounds(const std::vector<std::string>& soundsToRemove) {
    for (const std::string& name : soundsToRemove) nameToSound.erase(name);
}

void SoundManager::PlaySound(const std::string& soundName, bool loop) {
    auto it = nameToSound.find(soundName);
    if (it != nameToSound.end()) PlaySound(it->second, loop);
}

void SoundManager::PlaySound(const Engine::AudioClip* clip, bool loop) {
    if (sfxMute || !clip) return;
    auto& audio = Engine::AudioSystem::Current();
    // Forget voices that ended, so the list stays as short as the voice pool.
    std::erase_if(voices, [&](Engine::VoiceId v) { return audio.ClipOf(v) == nullptr; });
    const Engine::VoiceId voice = audio.Play(*clip, 1.0f, loop);
    // A refused play returns no voice, which must not enter the list.
    if (voice != Engine::kNoVoice) voices.push_back(voice);
}

void SoundManager::StopSound(const std::string& soundName) {
    auto it = nameToSound.find(soundName);
    if (it == nameToSound.end()) return;
    auto& audio = Engine::AudioSystem::Current();
    // Voices are matched by the clip they play now, so one that has ended is passed over. Stopped
    // ones stay listed until the next PlaySound prunes them.
    for (Engine::VoiceId v : voices)
        if (audio.ClipOf(v) == it->second) audio.Stop(v);
}

void SoundManager::PlayDelay(float delay, const std::string& soundName) { StartRoutine(PlaySoundAsync(delay, soundName)); }

// The name is taken by value because the coroutine outlives the caller's string. Mute and
// registration are checked when the delay ends, not when it is requested.
Engine::Routine SoundManager::PlaySoundAsync(float delay, std::string soundName) {
    co_await Engine::WaitSeconds{delay};
    PlaySound(soundName);
}

void SoundManager::AddKeepSoundKey(const std::string& soundKey) {
    if (std::find(keepSoundKeyList.begin(), keepSoundKeyList.end(), soundKey) == keepSoundKeyList.end())
        keepSoundKeyList.push_back(soundKey);
}

// A key already queued keeps its first delay; a second request is ignored.
void SoundManager::AddKeepDelaySoundKey(const std::string& soundKey, float delay) {
    for (const auto& entry : keepSoundKeyDict)
        if (entry.first == soundKey) return;
    keepSoundKeyDict.emplace_back(soundKey, delay);
}

void SoundManager::PlayKeepSounds() {
    if (keepSoundKeyList.empty()) return;
    // Queued sounds start in reverse order: after adding A then B, B starts first. Clearing the
    // list afterwards makes each request play once.
    for (auto it = keepSoundKeyList.rbegin(); it != keepSoundKeyList.rend(); ++it) PlaySound(*it);
    keepSoundKeyList.clear();
    for (const auto& [key, delay] : keepSoundKeyDict) PlayDelay(delay, key);
    keepSoundKeyDict.clear();
}

void SoundManager::PlayBGM(const std::string& bgmName) {
    if (!music) return;
    music->PlayBGM(bgmName);
    music->FadeVolumeBGM(1.0f, false);  // whatever the result: the same music dips and returns
}

void SoundManager::FadeVolumeBGM(bool isFadeDown, float perVol) {
    // The two arguments swap places on the way to the music component.
    if (music) music->FadeVolumeBGM(perVol, isFadeDown);
}

void SoundManager::PlayCurrenteBGM() {
    if (!music) return;
    music->PlayCurrentBGM();
    music->FadeVolumeBGM(1.0f, false);
}

void SoundManager::RePlayBGM() {
    if (music) music->RePlayBGM();
}

void SoundManager::StopBGMForce() {
    if (music) music->StopBGMForce();
}

void SoundManager::SetSoundEnabled(bool soundEnabled) {
    ProtectedSettingsStore::SetInt("sound_enabled", soundEnabled ? 1 : 0);
    // The flag is tested when a sound starts, so changing it affects later plays.
    sfxMute = !soundEnabled;
}

void SoundManager::SetMusicEnabled(bool musicEnabled) {
    ProtectedSettingsStore::SetInt("music_enabled", musicEnabled ? 1 : 0);
    if (music) music->SetBgmMute(!musicEnabled);
}

void SoundManager::ToggleSound() {
    const int a = ProtectedSettingsStore::GetInt("sound_enabled");
    ProtectedSettingsStore::SetInt("sound_enabled", 1 - a);
    // Here a is the value before the toggle: 1 means effects were on and are now muted.
    sfxMute = a == 1;
}

void SoundManager::ToggleMusic() {
    const int a = ProtectedSettingsStore::GetInt("music_enabled");
    ProtectedSettingsStore::SetInt("music_enabled", 1 - a);
    if (music) music->SetBgmMute(a == 1);
    // Music was off before the toggle, so the current piece is started again and faded up after
    // unmuting.
    if (a != 1) PlayCurrenteBGM();
}

}  // namespace Veldane::Core
