/*
 * Works out the frame of a UI element by recursing to the top of the transform chain and laying
 * out each level on the way back down with ChildFrame. Nothing is cached: every query walks the
 * chain again, so a changed anchor, scale or parent shows in the next call. Screen conversions
 * pair that frame with the space of the topmost canvas.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Veldane::Engine {

namespace {

struct Resolved {
    UiFrame frame;
    const Canvas* root = nullptr;
};

// Objects above the topmost canvas are not laid out: they pass the screen frame down unchanged.
Resolved Resolve(const Transform& t) {
    Resolved up;
    if (const Transform* parent = t.parent()) {
        up = Resolve(*parent);
    } else {
        up.frame.rectSize = Screen::size();
    }
    // Only the first canvas from the top supplies a root frame. A canvas nested below it is laid
    // out like any other child.
    if (!up.root) {
        if (const Canvas* canvas = t.gameObject().GetComponent<Canvas>())
            return {canvas->RootFrame(), canvas};
        return up;
    }
    return {RectTransform::ChildFrame(up.frame, t, t.gameObject().GetComponent<RectTransform>()), up.root};
}

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

Vec2 RectTransform::anchoredPosition() const {
    return transform().localPosition;
}
void RectTransform::SetAnchoredPosition(Vec2 value) {
    transform().localPosition = value;
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The size is the anchor span plus sizeDelta, so an inset of 10 in a parent 300 wide gives 300
    // - 20 = 280.
    sizeDelta = {-2.0f * inset, -2.0f * inset};
    pivot = {0.5f, 0.5f};
    SetAnchoredPosition({0, 0});
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const Transform& child, const RectTransform* layout,
                                  bool drawn) {
    Vec2 aMin{0, 0}, aMax{1, 1}, piv{0.5f, 0.5f}, delta{0, 0}, offset = child.localPosition;
    float feedback = 1.0f;
    if (layout) {
        aMin = layout->anchorMin;
        aMax = layout->anchorMax;
        piv = layout->pivot;
        delta = layout->sizeDelta;
        // Goes into the frame's scale, which children multiply by their own, so a pressed button's
        // label shrinks with it while rectSize stays unchanged.
        if (drawn) feedback = layout->feedbackScale * layout->animationScale;
    }
    const Vec2 anchorLo = parent.rectMin + Mul(aMin, parent.rectSize);
    const Vec2 anchorHi = parent.rectMin + Mul(aMax, parent.rectSize);
    const Vec2 span = anchorHi - anchorLo;
    const Vec2 pivotInParent = anchorLo + Mul(span, piv) + offset;

    UiFrame f;
    f.origin = parent.ToCanvas(pivotInParent);
    f.scale = Mul(parent.scale, child.localScale) * feedback;
    f.rotation = parent.rotation + child.localRotation;
    f.rectSize = span + delta;
    // The rectangle is kept relative to the pivot: a 200 by 100 element with pivot (0.5, 1) starts
    // at (-100, -100).
    f.rectMin = {-piv.x * f.rectSize.x, -piv.y * f.rectSize.y};
    return f;
}

UiFrame RectTransform::frame() const {
    return Resolve(transform()).frame;
}

CanvasSpace RectTransform::space() const {
    const Resolved r = Resolve(transform());
    return r.root ? r.root->space() : CanvasSpace{1.0f, static_cast<float>(Screen::height())};
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* top = nullptr;
    // Keeps overwriting on the way up, so the last one found, the topmost, wins, matching the root
    // Resolve picks.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

RectF RectTransform::rect() const {
    const UiFrame f = frame();
    return {f.rectMin.x, f.rectMin.y, f.rectSize.x, f.rectSize.y};
}

Vec2 RectTransform::size() const {
    return frame().rectSize;
}

RectF RectTransform::ScreenRect() const {
    return space().ScreenBounds(frame());
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
    return frame().ToLocal(space().ToCanvas(screen), local);
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    return space().ToScreen(frame().ToCanvas(local));
}

}  // namespace Veldane::Engine
