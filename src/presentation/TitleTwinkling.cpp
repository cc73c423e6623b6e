/*
 * Animates the title logo: a looping routine calls Twinkle every few seconds, which flashes the
 * glints in turn and draws the next idle motion. The glints animate their drawn scale and
 * rotation, while ApplyIdle animates the logo's own transform. All tweens go through the world's
 * tween manager.
 */
#include "presentation/TitleTwinkling.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "presentation/TweenCurves.h"

namespace Veldane::Presentation {

namespace {
constexpr float kGlintSeconds = 0.55f;
constexpr float kGlintStagger = 0.12f;
}  // namespace

void TitleTwinkling::Start() {
    for (Engine::GameObject* glint : glints)
        if (glint)
            if (auto* rt = glint->GetComponent<Engine::RectTransform>()) rt->animationScale = 0.0f;
    ApplyIdle();
    loop = StartRoutine(TwinkleLoop());
}

Engine::Routine TitleTwinkling::TwinkleLoop() {
    while (true) {
        co_await Engine::WaitSeconds{static_cast<float>(2 + random.Range(3))};  // 2, 3 or 4 s
        Twinkle();
    }
}

void TitleTwinkling::Twinkle() {
    ++twinkles;
    Engine::TweenManager& tweens = world().tweens();
    // May be null, in which case the grow tween keeps its default easing.
    const auto shape = TweenCurves::Get("Twinkle");
    float delay = 0.0f;
    for (Engine::GameObject* glint : glints) {
        auto* rt = glint ? glint->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rt) continue;
        // Pops up and fades out along the twinkle's curve, turning a little as it goes.
        Engine::TweenRef grow =
            tweens.Value(glint, 0.0f, 1.0f, kGlintSeconds, [rt](float v) { rt->animationScale = v; });
        grow.SetDelay(delay);
        if (shape) grow.SetCurve(shape);
        // Each flash turns from zero, since the last one left the glint at 90 degrees.
        glint->transform().localRotation = 0.0f;
        tweens.Rotate(glint->transform(), 90.0f, kGlintSeconds + 0.1f, Engine::Ease::OutQuad).SetDelay(delay);
        // Three usable glints start at 0, 0.12 and 0.24 s; a skipped one adds no gap.
        delay += kGlintStagger;
    }
    const int r = random.Range(4);
    idleState = idleState == 1.0f || r < 3 ? 0.0f : 1.0f;
    ApplyIdle();
}

void TitleTwinkling::ApplyIdle() {
    Engine::TweenManager& tweens = world().tweens();
    Engine::Transform& tm = transform();
    // The glints are the logo's children, so only the logo's own motion is replaced.
    tweens.KillTweensOf(gameObject());
    // A killed tween leaves the logo wherever it stood, so both values are reset before the new
    // motion starts.
    tm.localScale = {1.0f, 1.0f};
    tm.localRotation = 0.0f;
    if (idleState == 0.0f) {
        tweens.Scale(tm, {1.03f, 1.03f}, 1.6f, Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    } else {
        // Starting at one end makes the yoyo swing evenly between -1.5 and 1.5.
        tm.localRotation = -1.5f;
        tweens.Rotate(tm, 1.5f, 1.8f, Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

}  // namespace Veldane::Presentation
