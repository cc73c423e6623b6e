#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RenderList.h"
#include "engine/ui/UiFrame.h"

namespace Veldane::Engine {

class Canvas;

// Layout of a UI element inside its parent's rectangle, in canvas units with y up:
// anchors (0,0) = the parent's bottom-left corner, (1,1) = its top-right; the pivot likewise in
// the element's own rectangle. The anchored position is the object's local position (so move
// tweens and animations move UI elements too): the pivot's offset from the anchor point.
// The transform's scale and rotation turn the element about its pivot.
// An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    RectTransform() { SetReceivesUpdates(false); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};  // size minus the distance between the anchors
    // Press feedback of controls; multiplies the transform's scale without touching it, so a
    // scale tween and a held button do not fight.
    float feedbackScale = 1.0f;
    // The pulse and press animations of a button (TweenButtonTrigger), multiplied in likewise.
    // Both are drawn only: where a press lands is judged on the element's rectangle without them,
    // so a button that breathes or dips under the finger takes exactly the presses it took still.
    float animationScale = 1.0f;

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent's rectangle, inset by `inset` on every side.
    void Stretch(float inset = 0.0f);

    // The rectangle relative to the pivot before scale (x, y = its bottom-left corner).
    RectF rect() const;
    Vec2 size() const;
    // Where layout puts it now, walking up to its canvas.
    UiFrame frame() const;
    CanvasSpace space() const;
    // Screen-pixel bounding box (exact when not rotated).
    RectF ScreenRect() const;
    // A screen point in this element's local units, relative to its pivot; false when the element
    // is scaled to nothing.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    Vec2 LocalToScreen(Vec2 local) const;
    // The canvas whose space this element is laid out in (the topmost above it), or null.
    Canvas* rootCanvas() const;

    // The frame of `child` laid out in `parent` (layout takes `layout`, or fills the parent);
    // `drawn` adds the press and animation scales, which only drawing sees.
    static UiFrame ChildFrame(const UiFrame& parent, const Transform& child, const RectTransform* layout,
                              bool drawn = true);
};

}  // namespace Veldane::Engine
