/*
 * Jolts an object at random each frame, then returns it to its saved pose. Starting a shake saves
 * the target's local position and rotation and launches a routine that calls Place every frame,
 * first at full strength, then fading. Place offsets from the saved pose, not the previous
 * frame's, so jolts do not add up. Both the routine's end and StopShake go through Restore, which
 * allows the next shake.
 */
#include "presentation/ObjectShaker.h"

#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Presentation {

void ObjectShaker::ShakeObject(Engine::GameObject& target, float duration, float decreasePoint, bool is2D) {
    (void)is2D;  // every object of ours lies in the view plane
    // Starting during a shake would save a displaced pose as the rest pose. Requiring a positive
    // decreasePoint also keeps the fade from dividing by zero.
    if (isShaking || decreasePoint >= duration || decreasePoint <= 0.0f) return;
    if (!isActiveAndEnabled()) return;
    shakeTarget = &target;
    startPosition = target.transform().localPosition;
    startRotation = target.transform().localRotation;
    isShaking = true;
    shakeRoutine = StartRoutine(ShakeRoutine(decreasePoint, false));
}

void ObjectShaker::ShakeObject(float duration, float decreasePoint, bool is2D) {
    ShakeObject(gameObject(), duration, decreasePoint, is2D);
}

void ObjectShaker::ShakeObjectOnlyHorizontal() {
    // The defaults give 0.5 * 0.5 = 0.25: a quarter second at full strength and a quarter second
    // fading.
    const float decreasePoint = shakeDuration * decreasePointRate;
    if (isShaking || decreasePoint >= shakeDuration || decreasePoint <= 0.0f) return;
    if (!isActiveAndEnabled()) return;
    shakeTarget = &gameObject();
    startPosition = transform().localPosition;
    startRotation = transform().localRotation;
    isShaking = true;
    shakeRoutine = StartRoutine(ShakeRoutine(decreasePoint, true));
}

Engine::Routine ObjectShaker::ShakeRoutine(float decreasePoint, bool horizontalOnly) {
    float elapsed = 0.0f;
    while (elapsed < decreasePoint) {
        Place(1.0f, horizontalOnly);
        co_await Engine::NextFrame{};
        elapsed += world().time().deltaTime;
    }
    elapsed = 0.0f;
    while (elapsed < decreasePoint) {
        // With decreasePoint 0.25, strength is 0.6 when 0.1 seconds of the fade have passed.
        Place(1.0f - elapsed / decreasePoint, horizontalOnly);
        co_await Engine::NextFrame{};
        elapsed += world().time().deltaTime;
    }
    Restore();
    shakeRoutine = {};
}

void ObjectShaker::Place(float strength, bool horizontalOnly) {
    Engine::Transform& t = shakeTarget->transform();
    // Reduced motion keeps the shake's time (and its jolts drawn) but shows it standing still.
    if (Engine::Accessibility::reducedMotion) strength = 0.0f;
    if (horizontalOnly) {
        t.localPosition = startPosition + Engine::Vec2{jolts.Range(-1.0f, 1.0f) * amplitude * strength, 0.0f};
        return;
    }
    // A point in the unit ball, seen from the front: the offset of a 2D object.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Points outside the ball are drawn again: (0.9, 0.9, 0.1) has a squared length of 1.63 and is
    // refused; (0.6, 0.5, 0.4) has 0.77 and, at amplitude 0.1 and full strength, moves the object
    // by (0.06, 0.05).
    do {
        x = jolts.Range(-1.0f, 1.0f);
        y = jolts.Range(-1.0f, 1.0f);
        z = jolts.Range(-1.0f, 1.0f);
    } while (x * x + y * y + z * z > 1.0f);
    t.localPosition = startPosition + Engine::Vec2{x, y} * (amplitude * strength);
    const float bound = maxAngle * strength;
    t.localRotation = startRotation + jolts.Range(-bound, bound);
}

void ObjectShaker::Restore() {
    if (shakeTarget) {
        shakeTarget->transform().localPosition = startPosition;
        shakeTarget->transform().localRotation = startRotation;
    }
    shakeTarget = nullptr;
    isShaking = false;
}

Engine::Vec2 ObjectShaker::offset() const {
    if (!isShaking || !shakeTarget) return {};
    return shakeTarget->transform().localPosition - startPosition;
}

void ObjectShaker::StopShake() {
    if (!isShaking) return;
    // The routine must stop before Restore clears shakeTarget, because Place dereferences it.
    if (shakeRoutine) StopRoutine(shakeRoutine);
    Restore();
}

// A shake cut short by the object going away must not leave it displaced.
void ObjectShaker::OnDisable() { StopShake(); }

}  // namespace Veldane::Presentation
