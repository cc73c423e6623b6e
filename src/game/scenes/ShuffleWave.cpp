#include "game/scenes/ShuffleWave.h"

#include <algorithm>

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Game::Scenes {

using Core::UiKit;

namespace {
constexpr float kScreenHeight = 1280.0f;
constexpr float kCrestHeight = 200.0f;

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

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
    Engine::GameObject& fill =
        UiKit::MakeRect(world, root, "WaveFill", {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0});
    UiKit::AddImage(fill, "", Engine::Color::Hex(0x1670A8)).raycastTarget = false;
    Engine::GameObject& crest =
        UiKit::MakeRect(world, root, "WaveCrest", {0, 0}, {1, 0}, {0, 0}, {0, kCrestHeight}, {0.5f, 0});
    UiKit::AddImage(crest, "fx_wave").raycastTarget = false;
    auto& wave = root.AddComponent<ShuffleWave>();
    wave.onCovered = std::move(onCovered);
    wave.fill = fill.GetComponent<Engine::RectTransform>();
    wave.crest = crest.GetComponent<Engine::RectTransform>();
    wave.ApplyLook();
    root.SetActive(true);
    return wave;
}

void ShuffleWave::Update() {
    elapsed += world().time().deltaTime;
    ApplyLook();
    if (!covered && elapsed >= RISE_SECONDS) {
        covered = true;
        if (auto action = std::move(onCovered)) action();
    }
    if (elapsed >= RISE_SECONDS + HOLD_SECONDS + DRAIN_SECONDS) world().Destroy(gameObject());
}

void ShuffleWave::ApplyLook() {
    float height = kScreenHeight;
    if (const auto* rt = gameObject().GetComponent<Engine::RectTransform>())
        height = std::max(height, rt->frame().rectSize.y);
    const float top = Coverage(elapsed) * (height + kCrestHeight) - kCrestHeight;
    if (fill) fill->sizeDelta = {0.0f, std::max(0.0f, top)};
    if (crest) crest->SetAnchoredPosition({0.0f, top});
}

}  // namespace Veldane::Game::Scenes
