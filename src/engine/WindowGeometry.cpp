/*
 * Fits a remembered window to the present displays: the size is limited first, then the position
 * is tested using that limited size, and the result stays centred unless one display shows enough
 * of the title strip.
 */
#include "engine/WindowGeometry.h"

#include <algorithm>

namespace Veldane::Engine {

namespace {
constexpr int kTitleBarPoints = 32;  // the strip a player drags the window by
constexpr int kGripPoints = 64;      // how much of that strip must stay on a display
}  // namespace

WindowGeometry FitSavedGeometry(const WindowGeometry& saved, const std::vector<IntRect>& displays,
                                int minWidth, int minHeight) {
    WindowGeometry out;
    out.fullscreen = saved.fullscreen;
    if (!saved.sized() || displays.empty()) return out;
    int maxWidth = 0, maxHeight = 0;
    for (const IntRect& d : displays) {
        maxWidth = std::max(maxWidth, d.w);
        maxHeight = std::max(maxHeight, d.h);
    }
    // The inner max keeps the upper bound from falling below the lower, as clamp requires: minimum
    // 1280 with a widest display of 1024 gives 1280.
    out.width = std::clamp(saved.width, minWidth, std::max(minWidth, maxWidth));
    out.height = std::clamp(saved.height, minHeight, std::max(minHeight, maxHeight));
    if (saved.centred) return out;
    for (const IntRect& d : displays) {
        const int left = std::max(saved.x, d.x), right = std::min(saved.x + out.width, d.x + d.w);
        const int top = std::max(saved.y, d.y), bottom = std::min(saved.y + kTitleBarPoints, d.y + d.h);
        // An 800 wide window at x = 1860 on a display spanning 0 to 1920 overlaps it by 60, under
        // 64, so it fails here.
        if (right - left >= std::min(kGripPoints, out.width) && bottom > top) {
            out.x = saved.x;
            out.y = saved.y;
            out.centred = false;
            return out;
        }
    }
    return out;
}

}  // namespace Veldane::Engine
