/*
 * Fits a canvas into an output at one uniform scale, and maps window points to output pixels.
 */
#include "engine/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Veldane::Engine {

Letterbox ComputeLetterbox(Vec2 output, Vec2 canvas) {
    const float outW = std::max(output.x, 1.0f);
    const float outH = std::max(output.y, 1.0f);
    const float canW = std::max(canvas.x, 1.0f);
    const float canH = std::max(canvas.y, 1.0f);
    Letterbox box;
    // The smaller ratio wins: a 1920x1080 canvas in 1280x1024 takes 0.667, not 0.948, leaving bars
    // above and below.
    box.scale = std::min(outW / canW, outH / canH);
    const float w = std::round(canW * box.scale);
    const float h = std::round(canH * box.scale);
    // Floor keeps the origin on a whole pixel: 5 spare pixels split as 2 before, 3 after.
    box.viewport = {std::floor((outW - w) * 0.5f), std::floor((outH - h) * 0.5f), w, h};
    return box;
}

Vec2 WindowToOutput(Vec2 point, Vec2 windowSize, Vec2 outputSize) {
    const float sx = windowSize.x > 0.0f ? outputSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0.0f ? outputSize.y / windowSize.y : 1.0f;
    return {point.x * sx, point.y * sy};
}

}  // namespace Veldane::Engine
