#pragma once

namespace Veldane::Engine {

// How the player wants the game drawn. These change only what is drawn, never a timing the game
// waits on, so a play ends the same whichever are on.
struct Accessibility {
    static inline bool reducedMotion = false;   // no shakes, waves as fades, straight flights
    static inline bool reducedFlashes = false;  // no bright bursts over the board
    static inline bool largeText = false;       // UI text a size up, never past its box
    static inline bool highContrast = false;    // a dark outline around every jewel
    static constexpr float LARGE_TEXT_SCALE = 1.25f;
};

}  // namespace Veldane::Engine
