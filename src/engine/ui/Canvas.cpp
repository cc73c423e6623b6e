/*
 * Draws UI trees and finds the graphic under a point with one shared walk, so both see the same
 * order and inherited settings. The walk starts at a root canvas and passes a context down by
 * value, in which groups, nested canvases and masks change what their own object and its
 * descendants get. Submit hands each visited graphic to the render list; Raycast keeps the topmost
 * hit over the root canvases of a world. The list of enabled canvases supplies the index that
 * decides between equal sort orders.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Veldane::Engine {

namespace {

// Visits every enabled graphic under an object in drawing order, with what its ancestors add.
template <class Visit>
void Walk(const GameObject& object, UiDrawContext context, const Canvas& root, Visit& visit) {
    // Runs before the graphics are visited, so a group or mask also affects graphics that come
    // earlier in the same object's component list.
    for (const auto& c : object.GetComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            context.alpha *= group->alpha;
            context.interactable = context.interactable && group->interactable;
            context.blocksRaycasts = context.blocksRaycasts && group->blocksRaycasts;
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
            // The root always sets the order, a nested canvas only when it overrides it. The
            // raycaster switch below is replaced rather than combined, so a nested canvas can take
            // input under a root that does not.
            if (canvas == &root || canvas->overrideSorting) context.sortOrder = canvas->sortOrder;
            context.raycastEnabled = canvas->raycasterEnabled;
        } else if (dynamic_cast<const RectMask*>(c.get())) {
            const RectF bounds = context.space.ScreenBounds(context.frame);
            // Nested masks narrow the clip to their overlap; `clipped` tells whether there is an
            // outer clip to intersect with.
            context.clip = context.clipped ? Intersect(context.clip, bounds) : bounds;
            context.clipped = true;
        }
    }
    for (const auto& c : object.GetComponents())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g, context);
    for (const Transform* child : object.transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeInHierarchy() || o.isDestroyed()) continue;
        // Each child starts from a fresh copy, so what one sibling's subtree changes does not
        // reach the next.
        UiDrawContext inner = context;
        inner.frame =
            RectTransform::ChildFrame(context.frame, *child, o.GetComponent<RectTransform>(), !context.hitTesting);
        Walk(o, inner, root, visit);
    }
}

UiDrawContext RootContext(const Canvas& canvas, int index) {
    UiDrawContext context;
    context.frame = canvas.RootFrame();
    context.space = canvas.space();
    context.sortOrder = canvas.sortOrder;
    context.canvasIndex = index;
    return context;
}

}  // namespace

std::vector<Canvas*>& Canvas::Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Canvas::OnEnable() {
    auto& all = Enabled();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Canvas::OnDisable() {
    Unregister();
}
void Canvas::OnDestroy() {
    Unregister();
}

void Canvas::Unregister() {
    auto& all = Enabled();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int Canvas::IndexOf() const {
    const auto& all = Enabled();
    // Gives the list's size when the canvas is not enabled.
    return static_cast<int>(std::find(all.begin(), all.end(), this) - all.begin());
}

float Canvas::scaleFactor() const {
    const Vec2 screen = Screen::size();
    const float refW = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
    const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
    const float match = Clamp01(matchWidthOrHeight);
    // Blending logarithms gives a weighted geometric mean. A 1440 by 1280 screen with reference
    // 720 by 1280 has ratios 2 and 1, so a match of 0.5 scales by the square root of 2, about
    // 1.41.
    const float logW = std::log(screen.x / refW), logH = std::log(screen.y / refH);
    return std::exp(logW + (logH - logW) * match);
}

Vec2 Canvas::canvasSize() const {
    return Screen::size() / scaleFactor();
}

CanvasSpace Canvas::space() const {
    return {scaleFactor(), static_cast<float>(Screen::height())};
}

UiFrame Canvas::RootFrame() const {
    UiFrame f;
    f.rectSize = canvasSize();
    return f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Submit(RenderList& list) {
    if (!isRootCanvas()) return;  // drawn by the canvas above it
    auto draw = [&list](Graphic& g, const UiDrawContext& context) { g.Populate(list, context); };
    Walk(gameObject(), RootContext(*this, IndexOf()), *this, draw);
}

// Returns false and leaves `hit` as it was when nothing is struck.
bool Canvas::Raycast(const World& world, Vec2 screen, UiHit& hit) {
    bool found = false;
    const auto& all = Enabled();
    for (size_t i = 0; i < all.size(); ++i) {
        const Canvas& canvas = *all[i];
        // Nested canvases are reached by the walk from their root; starting from them too would
        // test their graphics twice.
        if (&canvas.world() != &world || !canvas.isRootCanvas()) continue;
        int sequence = 0;
        auto test = [&](Graphic& g, const UiDrawContext& c) {
            // Counted before the filters, so the number is the graphic's place in the walk whether
            // or not it takes input.
            const int at = sequence++;
            if (!g.raycastTarget || !c.blocksRaycasts || !c.raycastEnabled || !g.HitTest(c, screen)) return;
            // Sort order decides first, then the later enabled canvas, then the later graphic in
            // the walk. A graphic at order 1 beats one at order 0 even when its canvas was enabled
            // earlier.
            const bool above =
                !found || c.sortOrder > hit.sortOrder ||
                (c.sortOrder == hit.sortOrder && (c.canvasIndex > hit.canvasIndex ||
                                                  (c.canvasIndex == hit.canvasIndex && at > hit.sequence)));
            if (!above) return;
            hit = {&g, c.sortOrder, c.canvasIndex, at};
            found = true;
        };
        UiDrawContext root = RootContext(canvas, static_cast<int>(i));
        root.hitTesting = true;
        Walk(canvas.gameObject(), root, canvas, test);
    }
    return found;
}

}  // namespace Veldane::Engine
