#pragma once
#include "engine/Math.h"
#include "engine/RenderList.h"

namespace Veldane::Engine {

// Where the logical canvas sits in a window's output: scaled uniformly to fit, centred, with
// bars on the two sides that do not fit. The viewport is snapped to whole output pixels.
struct Letterbox {
    float scale = 1.0f;  // output pixels per canvas pixel
    RectF viewport{};    // the canvas area, in output pixels

    Vec2 CanvasToOutput(Vec2 canvas) const {
        return {viewport.x + canvas.x * scale, viewport.y + canvas.y * scale};
    }
    Vec2 OutputToCanvas(Vec2 output) const {
        return {(output.x - viewport.x) / scale, (output.y - viewport.y) / scale};
    }
};

// Fits `canvas` into `output` (both in pixels). A degenerate output (a minimised window)
// is treated as one pixel so the result stays usable.
Letterbox ComputeLetterbox(Vec2 output, Vec2 canvas);

// Window coordinates (points) to output pixels: on HiDPI screens the drawable has more pixels
// than the window has points.
Vec2 WindowToOutput(Vec2 point, Vec2 windowSize, Vec2 outputSize);

}  // namespace Veldane::Engine
