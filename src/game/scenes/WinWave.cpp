/*
 * Swells a half-transparent wave to part of the screen's height and drains it again, driven by one
 * elapsed clock. Create prepares group, pieces and callback on an inactive root and places the
 * wave at zero coverage before waking it; Update moves it, and the frame that reaches the end runs
 * the callback before destroying the object.
 */
#include "game/scenes/WinWave.h"

#include <algorithm>

#include "core/SceneChanger.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"

namespace Veldane::Game::Scenes {

float WinWave::Coverage(float seconds) {
    if (seconds < RISE_SECONDS) {
        const float t = seconds / RISE_SECONDS;
        return PEAK_COVERAGE * (1.0f - (1.0f - t) * (1.0f - t));  // swells fast, slows at the top
    }
    // The clamp keeps coverage at zero past the end. At 0.8 s t is 0.5, which gives 0.42 * 0.75 =
    // 0.315.
    const float t = std::clamp((seconds - RISE_SECONDS) / DRAIN_SECONDS, 0.0f, 1.0f);
    return PEAK_COVERAGE * (1.0f - t * t);
}

WinWave& WinWave::Create(Engine::World& world, Engine::GameObject& parent, std::function<void()> onEndWave) {
    Engine::GameObject& root = Core::UiKit::MakeStretch(world, parent, "WinWave");
    root.SetActive(false);
    auto& group = root.AddComponent<Engine::CanvasGroup>();
    group.alpha = ALPHA;  // the board shows through
    group.blocksRaycasts = false;
    group.interactable = false;
    const Core::SceneChanger::WavePieces pieces = Core::SceneChanger::MakeWave(world, root);
    auto& wave = root.AddComponent<WinWave>();
    wave.onEndWave = std::move(onEndWave);
    wave.pieces = pieces;
    Core::SceneChanger::PlaceWave(pieces, root, 0.0f);
    root.SetActive(true);
    return wave;
}

void WinWave::Update() {
    elapsed += world().time().deltaTime;
    Core::SceneChanger::PlaceWave(pieces, gameObject(), Coverage(elapsed));
    if (elapsed < RISE_SECONDS + DRAIN_SECONDS) return;
    if (auto action = std::move(onEndWave)) action();
    onEndWave = nullptr;
    world().Destroy(gameObject());
}

}  // namespace Veldane::Game::Scenes
