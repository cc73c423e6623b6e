#pragma once
// One run of the game window, a frame at a time, so that either a plain loop (the desktop) or
// the browser's frame callbacks can drive it. Internal to the SDL backend; see Window.h.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DrawnFrame.h"
#include "engine/RenderList.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/Window.h"

namespace Veldane::Engine::Sdl {

class SdlRenderer;

class WindowRun {
public:
    WindowRun(World& world, const WindowOptions& options);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Opens SDL, the window and its renderer; false (with a message) when there is no window.
    bool Open();
    // Input, a step of the world, drawing and presenting; false once the run is over (the window
    // closed, the frames ran, the device asked to quit), without drawing a frame.
    bool Frame();
    // Fills in the stats and returns the run's result: 0, or 1 when a screenshot was not written.
    int Finish();

private:
    using Clock = std::chrono::steady_clock;
    using FinishFn = void (*)();
    struct Session;
    struct Events;
    float WindowScale() const;

    World& world;
    WindowOptions options;
    WindowStats stats;
    // Declared in the order they are made, so they are torn down in reverse.
    std::unique_ptr<Session> session;
    WindowPtr window;
    RendererPtr renderer;
    std::unique_ptr<SdlRenderer> drawer;
    std::unique_ptr<Events> events;
    RenderList list;
    DrawnFrame drawn;  // what the screen shows now
    std::vector<size_t> changedItems;
    std::vector<SDL_Rect> damage;
    bool keepsPicture = false;  // the output keeps its pixels from one present to the next
    int drawnWidth = 0, drawnHeight = 0;
    std::vector<double> frameMs, steadyMs;
    Clock::time_point runStart, last, lastInput;
    FinishFn finish = nullptr;
    int64_t frames = 0;
    int threads = 1;
    double presentMs = 0.0, wallMs = 0.0;
    int result = 0;
    bool first = true;
};

}  // namespace Veldane::Engine::Sdl
