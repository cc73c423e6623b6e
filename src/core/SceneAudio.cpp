/*
 * Keeps the one pointer through which scenes reach audio; null becomes the silent player, so
 * callers need no check.
 */
#include "core/SceneAudio.h"

namespace Veldane::Core {

namespace {
SilentSceneAudio silent;
SceneAudio* current = &silent;
}  // namespace

SceneAudio& SceneAudio::Current() {
    return *current;
}

SceneAudio* SceneAudio::SetCurrent(SceneAudio* audio) {
    SceneAudio* previous = current;
    current = audio ? audio : &silent;
    return previous;
}

}  // namespace Veldane::Core
