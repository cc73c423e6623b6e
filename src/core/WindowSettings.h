#pragma once
#include "engine/WindowGeometry.h"

namespace Veldane::Core {

// The window's size, position and full-screen state, kept in the profile between sessions
// ("window_width", "window_height", "window_x", "window_y", "window_fullscreen").
class WindowSettings {
public:
    // What was kept; nothing sized when the keys are missing or hold nonsense.
    static Engine::WindowGeometry Load();
    static void Store(const Engine::WindowGeometry& geometry);
};

}  // namespace Veldane::Core
