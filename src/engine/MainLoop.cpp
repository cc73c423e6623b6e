/*
 * Calls a frame callback until it returns false, then an optional finishing callback, using
 * Emscripten's main loop in the browser and a plain loop elsewhere.
 */
#include "engine/MainLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Veldane::Engine {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    if (loop->frame()) return;
    // Cancel first, so no later callback receives the pointer freed when `owned` goes out of
    // scope.
    emscripten_cancel_main_loop();
    std::unique_ptr<BrowserLoop> owned(loop);
    if (owned->finished) owned->finished();
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
    // Heap-allocated because the call below does not return; BrowserFrame deletes it after the
    // last frame.
    auto* loop = new BrowserLoop{std::move(frame), std::move(finished)};
    // 0: at the browser's own rate (its animation frames), which also pauses in a hidden tab.
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 1);
}
#else
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    if (finished) finished();
}
#endif

}  // namespace Veldane::Engine
