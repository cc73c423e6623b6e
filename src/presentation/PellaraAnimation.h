#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Random.h"

namespace Veldane::Engine {
class Image;
}

namespace Veldane::Presentation {

// Pellara, the mascot beside the board: she idles with a little hop or sway now and then, cheers
// when a special piece goes off or a long cascade is praised, turns sad when the moves run low and
// celebrates the win. Each reaction is a pose (a sprite) with a short motion; a cheer or the
// clear returns to her mood's pose once played.
class PellaraAnimation : public Engine::Component {
public:
    enum class State { Idle, Idle1, Idle2, Cheers, Sad, Clear };

    Engine::Image* image = nullptr;  // non-owning: her picture, on her own object
    float idlePeriodMin = 3.0f;      // seconds between idle variations
    float idlePeriodMax = 6.0f;
    float period = 0.0f;
    float idleTime = 0.0f;
    int moodState = 0;  // 0 happy, 1 sad: idle variations stop while sad

    State state() const { return current; }
    // The pose of each state.
    static const char* SpriteOf(State state);

    void PlayCheers();
    void SetSadMood();
    void PlayClear();

    void Start() override;
    void Update() override;

private:
    void Enter(State next, float seconds);
    void Settle();

    State current = State::Idle;
    float stateLeft = 0.0f;  // seconds until a passing state settles; 0 for a lasting one
    Engine::Random random{0x9e11a};  // her own draws: the board's deal never depends on her
};

}  // namespace Veldane::Presentation
