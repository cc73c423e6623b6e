#pragma once
#include <cstdint>
#include <functional>

#include "engine/RenderView.h"
#include "engine/Time.h"

namespace Veldane::Engine {

class World;
class Renderer;
class ScriptedInput;

struct HeadlessOptions {
    int64_t frames = 0;                      // frames to run; with `until`, the most to run (0: no limit)
    std::function<bool(World&)> until;       // stop before a frame once this holds
    float step = Time::kDefaultStep;         // virtual seconds a frame
    Renderer* renderer = nullptr;            // given a frame's list after every frame, when set
    ScriptedInput* input = nullptr;          // fed before every frame, when set
    std::function<RenderView(World&)> view;  // the camera's view for the renderer (default view if empty)
    std::function<void(World&)> onFrame;     // called before every frame, after the input
};

// Runs `world` on the virtual clock: every frame advances exactly `step`, so the same inputs
// give the same run. Stops after `frames` frames, or once `until` holds, or when the device
// asked to quit. Returns the number of frames run.
int64_t RunHeadless(World& world, const HeadlessOptions& options);
// Runs exactly `frames` frames of `step` seconds.
int64_t RunHeadless(World& world, int64_t frames, float step = Time::kDefaultStep);
// Runs until `until` holds (checked before each frame), at most `maxFrames` frames.
int64_t RunHeadless(World& world, std::function<bool(World&)> until, int64_t maxFrames,
                    float step = Time::kDefaultStep);

}  // namespace Veldane::Engine
