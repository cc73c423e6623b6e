/*
 * Runs a full-screen wave from a single clock, elapsed, and fires one action while the screen is
 * hidden. Create wires callback and pieces on an inactive root; each Update then adds the frame's
 * delta, places the pieces and tests two time marks, full cover and end.
 */
#include "game/scenes/ShuffleWave.h"

#include <algorithm>

#include "core/SceneChanger.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Game::Scenes {

using Core::UiKit;

namespace {
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

// Each phase subtracts its length so the next counts from zero. At 0.95 s, 0.25 s remain for the
// drain, SmoothStep(0.5) is 0.5 and so is the coverage.
float ShuffleWave::Coverage(float seconds) {
    if (seconds < RISE_SECONDS) return SmoothStep(seconds / RISE_SECONDS);
    seconds -= RISE_SECONDS;
    if (seconds < HOLD_SECONDS) return 1.0f;
    seconds -= HOLD_SECONDS;
    return 1.0f - SmoothStep(seconds / DRAIN_SECONDS);
}

ShuffleWave& ShuffleWave::Create(Engine::World& world, Engine::GameObject& parent,
                                 std::function<void()> onCovered) {
    Engine::GameObject& root = UiKit::MakeStretch(world, parent, "ShuffleWave");
    root.SetActive(false);
    // It takes every press while it runs: nothing on the board may be touched mid-deal.
    UiKit::AddImage(root, "", Engine::Color::Hex(0x000000, 0.0f));
    const Core::SceneChanger::WavePieces pieces = Core::SceneChanger::MakeWave(world, root);
    auto& wave = root.AddComponent<ShuffleWave>();
    wave.onCovered = std::move(onCovered);
    wave.pieces = pieces;
    wave.ApplyLook();
    root.SetActive(true);
    return wave;
}

void ShuffleWave::Update() {
    elapsed += world().time().deltaTime;
    ApplyLook();
    if (!covered && elapsed >= RISE_SECONDS) {
        covered = true;
        // The callback still runs, ahead of Destroy, when one long frame jumps past the whole
        // wave.
        if (auto action = std::move(onCovered)) action();
    }
    if (elapsed >= RISE_SECONDS + HOLD_SECONDS + DRAIN_SECONDS) world().Destroy(gameObject());
}

void ShuffleWave::ApplyLook() {
    Core::SceneChanger::PlaceWave(pieces, gameObject(), Coverage(elapsed));
}

}  // namespace Veldane::Game::Scenes
