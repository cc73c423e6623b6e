#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class GameObject;
}

namespace Veldane::Presentation {

// The title's logo catching the light: every 2, 3 or 4 seconds its glints flash over the name one
// after another ("Twinkling01"), and after each flash it may change how it idles ("IdleState":
// 0 a slow breath, 1 a gentle rock; from the rock it always comes back, from the breath it turns
// to the rock one time in four).
class TitleTwinkling : public Engine::Component {
public:
    std::vector<Engine::GameObject*> glints;  // non-owning: the sparkles, children of the logo
    float idleState = 0.0f;

    int twinkleCount() const { return twinkles; }

    void Start() override;

    // One flash of the glints, and the next idle state drawn.
    void Twinkle();

private:
    Engine::Routine TwinkleLoop();
    void ApplyIdle();

    Engine::Random random{0x7117e};  // its own draws: the title never moves the board's deal
    Engine::RoutineHandle loop;
    int twinkles = 0;
};

}  // namespace Veldane::Presentation
