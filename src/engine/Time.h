#pragma once
#include <cstdint>

namespace Veldane::Engine {

// Frame time as the game sees it. Headless runs advance it by a fixed step (a virtual clock);
// the window measures real time and caps each step so a stall never teleports tiles.
struct Time {
    float deltaTime = 0.0f;          // scaled seconds since the last frame
    float unscaledDeltaTime = 0.0f;  // seconds since the last frame, ignoring timeScale
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    double time = 0.0;                 // scaled seconds since start
    double unscaledTime = 0.0;         // unscaled seconds since start
    double realtimeSinceStartup = 0.0; // virtual in headless runs, so replays stay identical
    int64_t frameCount = 0;

    static constexpr float kDefaultStep = 1.0f / 60.0f;
    static constexpr float kMaxStep = 0.1f;  // a window frame never advances more than this

    // Advances by one frame of `unscaledStep` seconds.
    void Advance(float unscaledStep) {
        unscaledDeltaTime = unscaledStep;
        deltaTime = unscaledStep * timeScale;
        time += deltaTime;
        unscaledTime += unscaledStep;
        realtimeSinceStartup += unscaledStep;
        ++frameCount;
    }
};

}  // namespace Veldane::Engine
