/*
 * Switches a star mark between its dim and lit sprites and triggers the pop animation. Awake
 * starts it dim, Activate and Deactivate change it, and the sprite itself is the state that isOn
 * reads.
 */
#include "game/ui/ProgressStar.h"

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/Image.h"

namespace Veldane::Game::UI {

void ProgressStar::Awake() {
    // An animator that was set beforehand is kept.
    if (!animator) animator = gameObject().GetComponent<Engine::Animator>();
    if (image) image->sprite = offSprite;
}

void ProgressStar::Activate() {
    if (image) image->sprite = onSprite;
    if (animator) animator->SetTrigger("Pop");
}

void ProgressStar::Deactivate() {
    if (image) image->sprite = offSprite;
    // Drops a pop that has not played yet, so a dimmed star does not swell.
    if (animator) animator->ResetTrigger("Pop");
}

bool ProgressStar::isOn() const {
    return image && image->sprite == onSprite;
}

// Built on the first call and then shared as const, so the callers use one controller and cannot
// alter it.
std::shared_ptr<const Engine::AnimatorController> ProgressStar::PopController() {
    static const std::shared_ptr<const Engine::AnimatorController> shared = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->AddClip("Idle", 1.0f, true).AddTrack(Engine::AnimatedProperty::Scale).Key(0.0f, 1.0f);
        Engine::AnimationClip& pop = c->AddClip("Pop", 0.5f);
        // Swells past its size, settles with a small bounce and a wobble.
        pop.AddTrack(Engine::AnimatedProperty::Scale)
            .Key(0.0f, 1.0f)
            .Key(0.15f, 1.7f)
            .Key(0.3f, 0.85f)
            .Key(0.42f, 1.08f)
            .Key(0.5f, 1.0f);
        // Ends at 0, because Idle has no rotation track to bring the star upright.
        pop.AddTrack(Engine::AnimatedProperty::Rotation)
            .Key(0.0f, 0.0f)
            .Key(0.15f, -18.0f)
            .Key(0.35f, 8.0f)
            .Key(0.5f, 0.0f);
        c->AddState("Idle", "Idle");
        c->AddState("Pop", "Pop");
        // The trigger name must match the one Activate sets.
        c->AddTransition("", "Pop").OnTrigger("Pop");
        c->AddTransition("Pop", "Idle").AtExitTime(1.0f);
        return std::shared_ptr<const Engine::AnimatorController>(std::move(c));
    }();
    return shared;
}

}  // namespace Veldane::Game::UI
