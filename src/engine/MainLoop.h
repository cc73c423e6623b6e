#pragma once
#include <functional>

namespace Veldane::Engine {

// Runs `frame` once per displayed frame until it returns false, then calls `finished`.
// On the desktop this is a plain loop and returns after `finished`. In the browser the page owns
// the loop: each frame is a callback of the browser's animation timer, and this call never
// returns (the caller's stack is abandoned), so everything the frames use must live on the heap.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished);

// True where RunMainLoop returns (the desktop), false where it hands the loop to the browser.
constexpr bool MainLoopReturns() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

}  // namespace Veldane::Engine
