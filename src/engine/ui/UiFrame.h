#pragma once
#include "engine/Math.h"
#include "engine/RenderList.h"

namespace Veldane::Engine {

// Where a UI element sits, in canvas units with y up and the origin at the canvas's bottom-left
// corner: the canvas position of its pivot, its accumulated scale and rotation, and its rectangle
// relative to the pivot before scale (what layout gives it).
struct UiFrame {
    Vec2 origin{};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, counter-clockwise
    Vec2 rectMin{};
    Vec2 rectSize{};

    Vec2 ToCanvas(Vec2 local) const;
    // False when the element is scaled to nothing on an axis (it has no inverse).
    bool ToLocal(Vec2 canvas, Vec2& local) const;
    bool ContainsLocal(Vec2 local) const {
        return local.x >= rectMin.x && local.y >= rectMin.y && local.x < rectMin.x + rectSize.x &&
               local.y < rectMin.y + rectSize.y;
    }
    Vec2 rectCentre() const { return rectMin + rectSize * 0.5f; }
};

// Maps canvas units (y up) to screen pixels (y down) for one root canvas.
struct CanvasSpace {
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    float screenHeight = 1280.0f;

    Vec2 ToScreen(Vec2 canvas) const {
        return {canvas.x * scaleFactor, screenHeight - canvas.y * scaleFactor};
    }
    Vec2 ToCanvas(Vec2 screen) const {
        return {screen.x / scaleFactor, (screenHeight - screen.y) / scaleFactor};
    }
    // Screen-pixel bounding box of a frame's rectangle (exact when it is not rotated).
    RectF ScreenBounds(const UiFrame& frame) const;
    RectF ScreenBounds(const UiFrame& frame, Vec2 localMin, Vec2 localSize) const;
};

RectF Intersect(const RectF& a, const RectF& b);

// What the canvas walk hands each graphic: its frame and what its ancestors add to it.
struct UiDrawContext {
    UiFrame frame;
    CanvasSpace space;
    float alpha = 1.0f;          // product of the canvas groups above
    bool interactable = true;    // every canvas group above is interactable
    bool blocksRaycasts = true;  // every canvas group above blocks raycasts
    bool raycastEnabled = true;  // the nearest canvas takes input
    bool clipped = false;
    RectF clip{};  // screen pixels, when clipped
    int sortOrder = 0;
    int canvasIndex = 0;  // draw order among canvases of the same sort order
    bool hitTesting = false;  // laid out for where presses land: without press and animation scales
};

}  // namespace Veldane::Engine
