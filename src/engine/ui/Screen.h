#pragma once
#include "engine/Math.h"

namespace Veldane::Engine {

// The logical screen the game draws on and reads pointer positions from, in pixels with the
// origin at the top left and y down. The backend letterboxes it into the window and sets it
// when the logical size changes; headless runs keep the portrait default.
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    static Vec2 size() { return {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}; }
    // Sizes below one pixel are raised to one, so no conversion ever divides by zero.
    static void SetSize(int width, int height) {
        screenWidth = width < 1 ? 1 : width;
        screenHeight = height < 1 ? 1 : height;
    }
    static void ResetSize() { SetSize(kDefaultWidth, kDefaultHeight); }

private:
    static inline int screenWidth = kDefaultWidth;
    static inline int screenHeight = kDefaultHeight;
};

}  // namespace Veldane::Engine
