#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class GameObject;
}

namespace Veldane::Presentation {

// Shakes an object for a moment and puts it back exactly where it was: a full-strength jolt for
// `decreasePoint` seconds, then as long again fading to rest. The jolts come from the shaker's
// own random source, so a shake never changes what the game's random choices are.
class ObjectShaker final : public Engine::Component {
public:
    ObjectShaker() { SetReceivesUpdates(false); }

    float shakeDuration = 0.5f;      // seconds; the horizontal shake's duration
    float decreasePointRate = 0.5f;  // the fading half starts at this share of shakeDuration
    float amplitude = 0.1f;          // world units of the largest offset
    float maxAngle = 4.0f;           // degrees of the largest turn

    bool shaking() const { return isShaking; }
    // The shaken object's displacement from its rest, in its parent's space; zero at rest.
    Engine::Vec2 offset() const;

    // Nothing while a shake runs, or when decreasePoint >= duration. `target` must be this
    // object or one of its children, so it lives as long as the shake. Our objects turn only in
    // the view plane, so a 2D and a 3D shake move alike.
    void ShakeObject(Engine::GameObject& target, float duration, float decreasePoint, bool is2D);
    void ShakeObject(float duration, float decreasePoint, bool is2D);
    // Side to side only, no turning: the board's shake for blasts and boosters.
    void ShakeObjectOnlyHorizontal();
    // Ends a running shake at once and restores the object.
    void StopShake();

    void OnDisable() override;

private:
    Engine::Routine ShakeRoutine(float decreasePoint, bool horizontalOnly);
    void Place(float strength, bool horizontalOnly);
    void Restore();

    Engine::GameObject* shakeTarget = nullptr;  // non-owning; see ShakeObject
    Engine::Vec2 startPosition{};
    float startRotation = 0.0f;
    bool isShaking = false;
    Engine::RoutineHandle shakeRoutine;
    Engine::Random jolts{0x5eaf0a11};
};

}  // namespace Veldane::Presentation
