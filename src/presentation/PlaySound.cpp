/*
 * Forwards requests by sound name to the scene audio current at the time of the call, keeping no
 * state of its own between calls.
 */
#include "presentation/PlaySound.h"

#include "core/SceneAudio.h"

namespace Veldane::Presentation {

void PlaySound::Play(const std::string& soundName) {
    Core::SceneAudio::Current().PlaySound(soundName);
}

void PlaySound::PlayLooped(const std::string& soundName) {
    Core::SceneAudio::Current().PlayLoopedSound(soundName);
}

void PlaySound::Stop(const std::string& soundName) {
    Core::SceneAudio::Current().StopSound(soundName);
}

}  // namespace Veldane::Presentation
