/*
 * Keeps a table of named clips and plays one of them at a time on the audio system's music
 * channel. Awake claims the single instance and listens for scene loads, and Start fills the
 * table, so playing by name finds nothing before Start has run. The name overload of PlayBGM
 * decides whether a change is needed, and the clip overload does the switching and resets fade,
 * volume and mute.
 */
#include "core/BackgroundMusic.h"

#include <algorithm>

#include "core/ProtectedSettingsStore.h"
#include "core/Singleton.h"
#include "engine/Audio.h"
#include "engine/World.h"

namespace Veldane::Core {

BackgroundMusic* BackgroundMusic::instance = nullptr;

void BackgroundMusic::Awake() {
    if (!Core::ClaimSingleton(*this, instance)) {
        duplicate = true;
        return;
    }
    world().AddSceneLoadedListener([this](const std::string& name) {
        // The test on instance comes first because it reads no member of this object, which may be
        // gone once OnDestroy has cleared instance.
        if (instance == this && isActiveAndEnabled() && name == levelSceneName) PlayBGM("LevelMusic");
    });
}

void BackgroundMusic::Start() {
    if (duplicate) return;
    SetBgmMute(ProtectedSettingsStore::GetInt("music_enabled") == 0);
    auto& audio = Engine::AudioSystem::Current();
    // A clip that fails to load is left out, so playing that name later returns false.
    for (const std::string& name : bgms)
        if (!nameToBgm.count(name))
            if (const Engine::AudioClip* clip = audio.LoadClip(name)) nameToBgm.emplace(name, clip);
    // This calls the clip overload directly, so the name has to be recorded here; an unregistered
    // name passes null and records nothing.
    if (!initialClip.empty() && PlayBGM(nameToBgm.count(initialClip) ? nameToBgm[initialClip] : nullptr))
        currentMusicName = initialClip;
}

void BackgroundMusic::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BackgroundMusic::SetBgmMute(bool mute) {
    bgmMute = mute;
    Engine::AudioSystem::Current().SetMusicMuted(mute);
}

// Returns true only when music was started: an empty or unknown name, or music already playing
// under that name, gives false.
bool BackgroundMusic::PlayBGM(const std::string& bgmName) {
    if (bgmName.empty()) return false;
    auto it = nameToBgm.find(bgmName);
    if (it == nameToBgm.end()) return false;
    if (bgmName == currentMusicName) {
        // The same music goes on; but music that was stopped (an advert between levels) has to
        // start again, or the next level would be silent.
        if (Engine::AudioSystem::Current().IsMusicPlaying()) return false;
        return PlayBGM(it->second);
    }
    if (!PlayBGM(it->second)) return false;
    currentMusicName = bgmName;
    return true;
}

bool BackgroundMusic::PlayBGM(const Engine::AudioClip* clip) {
    if (!clip) return false;
    // The clip is switched even while muted, so unmuting plays the right music.
    current = clip;
    auto& audio = Engine::AudioSystem::Current();
    audio.PlayMusic(*clip, true);
    // New music starts at full volume: a fade-down left over from the previous scene must not
    // carry into it (and shrink a little more with every level).
    if (fadeRoutine) StopRoutine(fadeRoutine);
    fadeRoutine = {};
    audio.SetMusicVolume(1.0f);
    audio.SetMusicMuted(bgmMute);
    return true;
}

void BackgroundMusic::FadeVolumeBGM(float perVol, bool isFadeDown) {
    if (fadeRoutine) StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(CorFadeVolumeBGM(perVol, isFadeDown));
}

// Scales the volume found at the start. With perVol 0.5, a start of 0.8 and a one-second fade
// down, half a second in gives 0.8 * 0.75 = 0.6, and the end is 0.4. A fade up runs from 0 to
// start * perVol.
Engine::Routine BackgroundMusic::CorFadeVolumeBGM(float perVol, bool isFadeDown) {
    auto& audio = Engine::AudioSystem::Current();
    if (!audio.IsMusicPlaying()) co_return;
    const float start = audio.MusicVolume();
    float t = 0;
    while (true) {
        co_await Engine::NextFrame{};
        t += world().time().deltaTime;
        const float progress = std::min(t, bgmFadeOutTime) / bgmFadeOutTime * perVol;
        const float f = isFadeDown ? 1.0f - progress : progress;
        audio.SetMusicVolume(start * std::max(0.0f, f));
        if (t >= bgmFadeOutTime) break;
    }
    fadeRoutine = {};
}

void BackgroundMusic::PlayCurrentBGM() {
    auto it = nameToBgm.find(currentMusicName);
    if (it == nameToBgm.end()) return;
    auto& audio = Engine::AudioSystem::Current();
    current = it->second;
    audio.PlayMusic(*current, true);
    audio.SetMusicVolume(1.0f);
    audio.SetMusicMuted(bgmMute);
}

// Goes by the clip, not the name, and leaves volume and mute as they are; does nothing while music
// plays.
void BackgroundMusic::RePlayBGM() {
    if (!current) return;
    auto& audio = Engine::AudioSystem::Current();
    if (!audio.IsMusicPlaying()) audio.PlayMusic(*current, true);
}

// The clip and its name are kept, so PlayBGM, PlayCurrentBGM and RePlayBGM can start the same
// music again.
void BackgroundMusic::StopBGMForce() { Engine::AudioSystem::Current().StopMusic(); }

}  // namespace Veldane::Core
