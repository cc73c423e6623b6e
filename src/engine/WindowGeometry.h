#pragma once
#include <vector>

namespace Veldane::Engine {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the window was left: its windowed position and size in desktop points, and whether it
// was full screen. A size of 0 means none was kept: the window opens at its default, centred.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool centred = true;  // no position kept (or it no longer fits a display)
    bool sized() const { return width > 0 && height > 0; }
    bool operator==(const WindowGeometry&) const = default;
};

// The kept geometry made safe for the displays there are now: a size smaller than the minimum
// or larger than the biggest display is brought within them; a position whose title bar would
// lie on no display (a monitor unplugged since) is dropped, so the window opens centred.
WindowGeometry FitSavedGeometry(const WindowGeometry& saved, const std::vector<IntRect>& displays,
                                int minWidth, int minHeight);

}  // namespace Veldane::Engine
