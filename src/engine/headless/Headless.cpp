/*
 * Drives a World frame by frame with no window. The two short overloads only fill in a
 * HeadlessOptions and hand it to the full one, which owns the loop: test the stop conditions, feed
 * scripted input, call the frame hook, step, then draw if a renderer is set.
 */
#include "engine/headless/Headless.h"

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/RenderList.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace Veldane::Engine {

int64_t RunHeadless(World& world, const HeadlessOptions& options) {
    // Without a predicate a run needs a length; an empty run is the only safe reading of none.
    if (!options.until && options.frames <= 0) return 0;
    RenderList list;
    int64_t ran = 0;
    // A limit of 0 or less means no limit, which the guard above lets through only with a
    // predicate.
    while (options.frames <= 0 || ran < options.frames) {
        if (options.until && options.until(world)) break;
        if (Device::Current().QuitRequested()) break;
        // Fed before Step so that the coming frame sees these events, under a number one past the
        // clock's present count.
        if (options.input) options.input->Feed(world.time().frameCount + 1, world.input());
        if (options.onFrame) options.onFrame(world);
        world.Step(options.step);
        ++ran;
        if (options.renderer) {
            CollectFrame(world, list);
            options.renderer->Draw(list, options.view ? options.view(world) : RenderView{});
        }
    }
    return ran;
}

int64_t RunHeadless(World& world, int64_t frames, float step) {
    HeadlessOptions options;
    options.frames = frames;
    options.step = step;
    return RunHeadless(world, options);
}

// An empty `until` together with `maxFrames` of 0 or less runs nothing and returns 0.
int64_t RunHeadless(World& world, std::function<bool(World&)> until, int64_t maxFrames, float step) {
    HeadlessOptions options;
    options.frames = maxFrames;
    options.until = std::move(until);
    options.step = step;
    return RunHeadless(world, options);
}

}  // namespace Veldane::Engine
