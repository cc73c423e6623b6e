#pragma once
#include "engine/Math.h"

namespace Veldane::Engine {

// The logical canvas every backend draws into: portrait, in canvas pixels (origin top-left,
// y down). Screen-space items and input events use these pixels whatever the window size.
inline constexpr Vec2 kCanvasSize{720.0f, 1280.0f};

// What the world camera shows: the world point at the canvas centre and half the visible
// world height. World space has y up; the canvas has y down.
struct RenderView {
    Vec2 center{0.0f, 0.0f};
    float orthographicSize = 6.4f;
};

// Canvas pixels per world unit (the same on both axes).
inline float CanvasPixelsPerUnit(const RenderView& view, Vec2 canvas = kCanvasSize) {
    const float half = view.orthographicSize > 0.0f ? view.orthographicSize : 1.0f;
    return canvas.y / (2.0f * half);
}

inline Vec2 WorldToCanvas(const RenderView& view, Vec2 world, Vec2 canvas = kCanvasSize) {
    const float ppu = CanvasPixelsPerUnit(view, canvas);
    return {canvas.x * 0.5f + (world.x - view.center.x) * ppu,
            canvas.y * 0.5f - (world.y - view.center.y) * ppu};
}

inline Vec2 CanvasToWorld(const RenderView& view, Vec2 point, Vec2 canvas = kCanvasSize) {
    const float ppu = CanvasPixelsPerUnit(view, canvas);
    return {view.center.x + (point.x - canvas.x * 0.5f) / ppu,
            view.center.y - (point.y - canvas.y * 0.5f) / ppu};
}

}  // namespace Veldane::Engine
