/*
 * Builds and runs a full-screen wave with a logo, either rising to cover a scene or draining to
 * reveal one. Build assembles the object while it is off, Awake sets the starting values for the
 * chosen direction, and each Update moves the cut and the logo's opacity, then ApplyLook draws
 * them. The listener runs once, after both have come to rest. MakeWave and PlaceWave hold no state
 * of their own, so other waves can use them with their own pieces.
 */
#include "core/SceneChanger.h"

#include <algorithm>

#include "core/ListenerHelper.h"
#include "core/ResourceManager.h"
#include "core/UiKit.h"
#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Core {

namespace {
constexpr float kScreenHeight = 1280.0f;
constexpr float kCrestHeight = 200.0f;
}  // namespace

// Both pieces hang from the bottom edge, so raising the wave means growing the fill and moving the
// crest by the same amount.
SceneChanger::WavePieces SceneChanger::MakeWave(Engine::World& world, Engine::GameObject& root) {
    Engine::GameObject& fill =
        UiKit::MakeRect(world, root, "WaveFill", {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0});
    UiKit::AddImage(fill, "", Engine::Color::Hex(0x1670A8)).raycastTarget = false;  // the crest's own foot
    Engine::GameObject& crest =
        UiKit::MakeRect(world, root, "WaveCrest", {0, 0}, {1, 0}, {0, 0}, {0, kCrestHeight}, {0.5f, 0});
    UiKit::AddImage(crest, "fx_wave").raycastTarget = false;
    return {fill.GetComponent<Engine::RectTransform>(), crest.GetComponent<Engine::RectTransform>()};
}

void SceneChanger::PlaceWave(const WavePieces& wave, const Engine::GameObject& root, float coverage) {
    // The canvas height is the minimum; a taller root raises it so the wave still reaches the top.
    float height = kScreenHeight;
    if (const auto* rt = root.GetComponent<Engine::RectTransform>())
        height = std::max(height, rt->frame().rectSize.y);
    // The crest rides on top of the fill; fully down, both sit below the screen.
    const float top = coverage * (height + kCrestHeight) - kCrestHeight;
    Engine::Image* fillImage = wave.fill ? wave.fill->gameObject().GetComponent<Engine::Image>() : nullptr;
    Engine::Image* crestImage = wave.crest ? wave.crest->gameObject().GetComponent<Engine::Image>() : nullptr;
    if (Engine::Accessibility::reducedMotion) {
        // The same cover at the same moments, as a fade of the whole screen rather than a rising sea.
        if (wave.fill) wave.fill->sizeDelta = {0.0f, height};
        if (fillImage) fillImage->color.a = coverage;
        if (crestImage) crestImage->color.a = 0.0f;
        return;
    }
    // Restores the opacity that the fade above may have left behind if reduced motion is switched
    // off during a wave.
    if (fillImage) fillImage->color.a = 1.0f;
    if (crestImage) crestImage->color.a = 1.0f;
    // With a height of 1280, coverage 0 puts top at -200, 0.5 at 540 and 1 at 1280. The fill
    // cannot have a negative height, so it stays at 0 while the crest climbs its first 200.
    if (wave.fill) wave.fill->sizeDelta = {0.0f, std::max(0.0f, top)};
    if (wave.crest) wave.crest->SetAnchoredPosition({0.0f, top});
}

float SceneChanger::Coverage(float cut) {
    // A cut of 1.1 gives 0, 0.55 gives 0.5 and 0 gives 1; the clamp holds values outside that
    // range.
    return std::clamp(1.0f - cut / CUT_HIDDEN, 0.0f, 1.0f);
}

void SceneChanger::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(ResourceManager::SCENE_CHANGE_TEMPLATE,
                           [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                               return Build(w, parent, true);
                           });
}

Engine::GameObject& SceneChanger::CreateReveal(Engine::World& world, Engine::GameObject& canvas) {
    Engine::GameObject& o = Build(world, &canvas, false);
    SceneChanger* changer = o.GetComponent<SceneChanger>();
    // The helper pointer is copied into the listener because the local changer is gone by the time
    // it runs.
    changer->listenerHelper->AddListener([helper = changer->listenerHelper] { helper->DestroySelf(); });
    return o;
}

Engine::GameObject& SceneChanger::Build(Engine::World& w, Engine::GameObject* parent, bool fadeIn) {
    Engine::GameObject& root =
        parent ? UiKit::MakeStretch(w, *parent, "SceneChange") : w.CreateObject("SceneChange");
    // Awake reads isFadeIn and draws through the wave and logo pointers, so the root must stay off
    // until all of them are filled in below.
    root.SetActive(false);
    // Transparent, but it takes every press: nothing under a running transition can be pressed.
    UiKit::AddImage(root, "", Engine::Color::Hex(0x000000, 0.0f));
    const WavePieces wave = MakeWave(w, root);
    Engine::GameObject& logo = UiKit::MakeCentered(w, root, "Logo", {0, 60}, {520, 200});
    auto& group = logo.AddComponent<Engine::CanvasGroup>();
    group.blocksRaycasts = false;
    UiKit::AddImage(logo, "title_logo_plate").raycastTarget = false;
    UiKit::MakeLabel(w, logo, "Name", "VELDANE", {0, 0}, {480, 120}, 84, UiKit::CREAM, true);

    auto& helper = root.AddComponent<ListenerHelper>();
    auto& changer = root.AddComponent<SceneChanger>();
    changer.isFadeIn = fadeIn;
    changer.listenerHelper = &helper;
    changer.logoImage = &group;
    changer.waveFill = wave.fill;
    changer.waveCrest = wave.crest;
    root.SetActive(true);
    return root;
}

// A rising wave starts hidden with the logo waiting out its delay; a reveal starts fully covered
// with the logo opaque and no wait. The look is applied at once, before the first Update.
void SceneChanger::Awake() {
    if (isFadeIn) {
        setAlphaCut = CUT_HIDDEN;
        setAlphaLogo = 0.0f;
        logoDelayLeft = logoStartFadeInTime;
    } else {
        setAlphaCut = 0.0f;
        setAlphaLogo = 1.0f;
        logoDelayLeft = 0.0f;
    }
    isFadingTransition = true;
    isFadingLogo = logoDelayLeft <= 0.0f;
    ApplyLook();
}

void SceneChanger::Update() {
    // Real time: a transition runs the same whatever the game's time scale.
    const float dt = world().time().unscaledDeltaTime;
    if (isFadingTransition) {
        if (isFadeIn) {
            // At 2.2 per second the cut crosses its 1.1 range in half a second, in either
            // direction.
            setAlphaCut = std::max(0.0f, setAlphaCut - dt * transitionFadeSpeed);
            isFadingTransition = setAlphaCut > 0.0f;
        } else {
            setAlphaCut = std::min(CUT_HIDDEN, setAlphaCut + dt * transitionFadeSpeed);
            isFadingTransition = setAlphaCut < CUT_HIDDEN;
        }
    }
    // The frame that ends the delay only starts the fade; opacity moves from the next frame. With
    // the defaults the logo needs about 0.4 + 0.33 s, so it finishes after the rising wave.
    if (!isFadingLogo && logoDelayLeft > 0.0f) {
        logoDelayLeft -= dt;
        isFadingLogo = logoDelayLeft <= 0.0f;
    } else if (isFadingLogo) {
        if (isFadeIn) {
            setAlphaLogo = std::min(1.0f, setAlphaLogo + dt * logoFadeSpeed);
            isFadingLogo = setAlphaLogo < 1.0f;
        } else {
            setAlphaLogo = std::max(0.0f, setAlphaLogo - dt * logoFadeSpeed);
            isFadingLogo = setAlphaLogo > 0.0f;
        }
    }
    ApplyLook();
    // The delay is tested too, because a logo still waiting is not yet fading and would otherwise
    // look finished. The latch is set before the call so the event cannot run twice.
    if (!isFadingTransition && !isFadingLogo && logoDelayLeft <= 0.0f && !isExecuteEvent) {
        isExecuteEvent = true;
        if (listenerHelper) listenerHelper->ExecuteEvent();
    }
}

void SceneChanger::ApplyLook() {
    PlaceWave({waveFill, waveCrest}, gameObject(), Coverage(setAlphaCut));
    logoColor = {1.0f, 1.0f, 1.0f, setAlphaLogo};
    if (logoImage) logoImage->alpha = setAlphaLogo;
}

}  // namespace Veldane::Core
