#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Veldane::Engine {

namespace {

bool HasHandler(const GameObject& object, bool drag) {
    for (const auto& c : object.GetComponents()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* h = dynamic_cast<const PointerHandler*>(c.get());
            h && (drag ? h->HandlesDrag() : h->HandlesPress()))
            return true;
    }
    return false;
}

// The nearest object, from `hit` upwards, with a handler of the kind asked for.
GameObject* FindHandlerObject(GameObject* hit, bool drag) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (HasHandler(t->gameObject(), drag)) return &t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current(const World& world) {
    return dynamic_cast<EventSystem*>(world.currentInputModule());
}

void EventSystem::OnEnable() {
    world().SetInputModule(this);
}

void EventSystem::OnDisable() {
    if (onUi) EndGesture(lastPosition, false);
    if (world().currentInputModule() == this) world().SetInputModule(nullptr);
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    UiHit hit;
    return Canvas::Raycast(world(), screen, hit) ? &hit.graphic->gameObject() : nullptr;
}

GameObject* EventSystem::pressedObject() const {
    return pressId ? world().FindById(pressId) : nullptr;
}

void EventSystem::Process(Input& input) {
    for (const InputEvent& e : input.events()) {
        switch (e.type) {
            case InputEventType::PointerDown:
                PointerDown(e.position, input);
                break;
            case InputEventType::PointerMove:
                PointerMove(e.position, input);
                break;
            case InputEventType::PointerUp:
                PointerUp(e.position, input);
                break;
            case InputEventType::Back:
            case InputEventType::Key:
            case InputEventType::FocusLost:
            case InputEventType::FocusGained:
            case InputEventType::KeyUp:
            case InputEventType::Wheel:  // scroll views read the wheel themselves
                break;
        }
    }
    ProcessKeys(input);
}

// --- the focus ring ---------------------------------------------------------------------------

namespace {

Vec2 Centre(const RectF& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

RectF ScreenRectOf(const Button& button) {
    const auto* rt = button.gameObject().GetComponent<RectTransform>();
    return rt ? rt->ScreenRect() : RectF{};
}

}  // namespace

bool EventSystem::IsReachable(const Button& button) const {
    if (&button.world() != &world() || !button.focusable || !button.IsInteractable()) return false;
    const RectF r = ScreenRectOf(button);
    if (r.w < 2.0f || r.h < 2.0f) return false;
    const Vec2 c = Centre(r);
    if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(Screen::width()) ||
        c.y >= static_cast<float>(Screen::height()))
        return false;
    // Reachable when a tap on its centre would press it: nothing covers it, no popup blocks it.
    return FindHandlerObject(RaycastTop(c), false) == &button.gameObject();
}

std::vector<Button*> EventSystem::ReachableButtons() const {
    std::vector<Button*> out;
    for (Button* b : Button::All())
        if (IsReachable(*b)) out.push_back(b);
    // Reading order: rows from the top (centres closer than half a button are one row), then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
        const RectF ra = ScreenRectOf(*a), rb = ScreenRectOf(*b);
        const Vec2 ca = Centre(ra), cb = Centre(rb);
        const float rowTolerance = 0.5f * std::min(ra.h, rb.h);
        if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    return out;
}

Button* EventSystem::focusedButton() const {
    if (!focusId) return nullptr;
    GameObject* o = world().FindById(focusId);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && IsReachable(*b) ? b : nullptr;
}

void EventSystem::MoveFocus(int step) {
    const std::vector<Button*> buttons = ReachableButtons();
    if (buttons.empty()) {
        focusId = 0;
        return;
    }
    const Button* current = focusVisible ? focusedButton() : nullptr;
    const auto it = std::find(buttons.begin(), buttons.end(), current);
    size_t index = 0;
    if (it != buttons.end()) {
        const size_t n = buttons.size();
        index = (static_cast<size_t>(it - buttons.begin()) + n + static_cast<size_t>(step + static_cast<int>(n))) % n;
    } else if (step < 0) {
        index = buttons.size() - 1;
    }
    focusId = buttons[index]->gameObject().id();
    focusVisible = true;
}

namespace {

// The scroll view `button` sits in, if any.
ScrollRect* EnclosingScroll(const Button& button) {
    for (const Transform* t = button.transform().parent(); t; t = t->parent())
        if (auto* scroll = t->gameObject().GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
            return scroll;
    return nullptr;
}

bool Within(const GameObject* object, const GameObject& root) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

void EventSystem::MoveFocusToward(Vec2 direction) {
    const Button* current = focusedButton();
    if (!focusVisible || !current) {
        MoveFocus(+1);
        return;
    }
    const Vec2 from = Centre(ScreenRectOf(*current));
    pendingSteps = 0;
    // In a scroll view the arrows walk its list first, on into what it has scrolled out of sight;
    // past the list's end they leave it. Elsewhere what is in sight comes first.
    if (ScrollRect* list = EnclosingScroll(*current)) {
        if (FocusToward(from, direction, list, true)) return;
        // A recycling list lays out the rows it scrolls into sight only afterwards: scroll a step
        // and look again on the next frames.
        if (ScrollStep(*list, *current, direction)) {
            pendingDirection = direction;
            pendingSteps = kMaxScrollSteps;
            return;
        }
    }
    if (!FocusToward(from, direction, nullptr, false)) FocusToward(from, direction, nullptr, true);
}

bool EventSystem::ScrollStep(ScrollRect& list, const Button& from, Vec2 direction) const {
    // A button's length, but never so far that the ring's own button leaves the view.
    const RectF r = ScreenRectOf(from);
    const RectF view = list.viewScreenRect();
    const float room = direction.x > 0   ? r.x - view.x
                       : direction.x < 0 ? view.x + view.w - (r.x + r.w)
                       : direction.y > 0 ? r.y - view.y
                                         : view.y + view.h - (r.y + r.h);
    const float step = std::min(std::fabs(direction.x) * r.w + std::fabs(direction.y) * r.h, room);
    if (step < 1.0f) return false;
    return list.ScrollOnScreen({-direction.x * step, -direction.y * step});
}

void EventSystem::ContinueScrollStep() {
    --pendingSteps;
    const Button* current = focusVisible ? focusedButton() : nullptr;
    ScrollRect* list = current ? EnclosingScroll(*current) : nullptr;
    if (!list) {
        pendingSteps = 0;
        return;
    }
    const Vec2 from = Centre(ScreenRectOf(*current));
    if (FocusToward(from, pendingDirection, list, true)) {
        pendingSteps = 0;
    } else if (!ScrollStep(*list, *current, pendingDirection)) {
        // The list's end came with no more of its buttons: the ring goes on out of it.
        pendingSteps = 0;
        if (!FocusToward(from, pendingDirection, nullptr, false))
            FocusToward(from, pendingDirection, nullptr, true);
    }
}

bool EventSystem::FocusToward(Vec2 from, Vec2 direction, ScrollRect* list, bool hidden) {
    const Button* current = focusedButton();
    Button* best = nullptr;
    ScrollRect* bestScroll = nullptr;
    float bestScore = 0;
    for (Button* b : Button::All()) {
        if (b == current || &b->world() != &world() || !b->focusable || !b->IsInteractable()) continue;
        ScrollRect* scroll = EnclosingScroll(*b);
        if (list && scroll != list) continue;
        const Vec2 c = Centre(ScreenRectOf(*b));
        if (!IsReachable(*b)) {
            // Out of sight in a scroll view, which a press could reach (no popup over it).
            if (!hidden || !scroll) continue;
            const RectF view = scroll->viewScreenRect();
            const bool inView =
                c.x >= view.x && c.x < view.x + view.w && c.y >= view.y && c.y < view.y + view.h;
            if (inView || !Within(RaycastTop(Centre(view)), scroll->gameObject())) continue;
        }
        const Vec2 d = c - from;
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        if (along <= 1.0f || across > along * 2.0f) continue;  // not that way
        // Straight ahead wins over closer but far to the side.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScroll = scroll;
            bestScore = score;
        }
    }
    if (!best) return false;
    if (bestScroll) bestScroll->Reveal(ScreenRectOf(*best));  // wholly in sight, never half under a bar
    if (!IsReachable(*best)) return false;
    focusId = best->gameObject().id();
    return true;
}

void EventSystem::PressFocused() {
    Button* button = focusedButton();
    if (!button) return;
    const Vec2 at = Centre(ScreenRectOf(*button));
    PointerEvent e;
    e.position = e.pressPosition = at;
    e.pressed = &button->gameObject();
    const uint64_t id = button->gameObject().id();
    Send(id, false, [&](PointerHandler& h) { h.OnPointerDown(e); });
    Send(id, false, [&](PointerHandler& h) { h.OnPointerUp(e); });
    Send(id, false, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

void EventSystem::ProcessKeys(Input& input) {
    if (input.pointerDown()) focusVisible = false;  // the mouse is back in hand
    if (pendingSteps > 0) ContinueScrollStep();
    if (!input.anyKeyPressed()) return;
    // A ring left on a button that went (its popup closed, another opened) moves to the first one.
    if (focusVisible && !focusedButton()) MoveFocus(+1);
    if (input.keyPressed(NavKey::Next) || input.keyPressed(NavKey::Previous)) {
        MoveFocus(input.keyPressed(NavKey::Next) ? +1 : -1);
        input.ConsumeKey(NavKey::Next);
        input.ConsumeKey(NavKey::Previous);
    }
    const bool claimed = input.navigationClaimed();
    if (input.keyPressed(NavKey::Confirm)) {
        if (focusShown()) {
            input.ConsumeKey(NavKey::Confirm);
            PressFocused();
        } else if (!claimed) {
            input.ConsumeKey(NavKey::Confirm);
            MoveFocus(+1);  // the first Enter shows where the next one would press
        }
    }
    static constexpr struct {
        NavKey key;
        Vec2 direction;
    } kArrows[] = {{NavKey::Up, {0, -1}}, {NavKey::Down, {0, 1}}, {NavKey::Left, {-1, 0}}, {NavKey::Right, {1, 0}}};
    for (const auto& arrow : kArrows) {
        if (!input.keyPressed(arrow.key)) continue;
        if (claimed) {
            focusVisible = false;  // back to the board
            continue;
        }
        input.ConsumeKey(arrow.key);
        MoveFocusToward(arrow.direction);
    }
}

void EventSystem::Submit(RenderList& list) {
    const Button* button = focusShown() ? focusedButton() : nullptr;
    if (!button) return;
    const RectF r = ScreenRectOf(*button);
    // A dark band under a bright one, so the ring reads on light and dark panels alike.
    const auto ring = [&](float grow, float thickness, Color color, int order) {
        // Kept on the screen whole, even round a button at its edge.
        const float left = std::max(0.0f, r.x - grow), top = std::max(0.0f, r.y - grow);
        const float right = std::min(static_cast<float>(Screen::width()), r.x + r.w + grow);
        const float bottom = std::min(static_cast<float>(Screen::height()), r.y + r.h + grow);
        const RectF o{left, top, right - left, bottom - top};
        const RectF sides[] = {{o.x, o.y, o.w, thickness},
                               {o.x, o.y + o.h - thickness, o.w, thickness},
                               {o.x, o.y, thickness, o.h},
                               {o.x + o.w - thickness, o.y, thickness, o.h}};
        for (const RectF& s : sides) {
            RenderItem item;
            item.kind = RenderKind::Rect;
            item.space = RenderSpace::Screen;
            item.sortingLayer = kFocusRingLayer;
            item.order = order;
            item.position = Centre(s);
            item.size = {s.w, s.h};
            item.color = color;
            list.Add(item);
        }
    };
    const float unit = std::max(2.0f, static_cast<float>(Screen::height()) / 320.0f);
    ring(3.0f * unit, 3.0f * unit, Color::Hex(0x10202E, 0.85f), 0);
    ring(2.0f * unit, 1.5f * unit, Color::Hex(0xFFE066), 1);
}

PointerEvent EventSystem::MakeEvent(Vec2 at) const {
    PointerEvent e;
    e.position = at;
    e.pressPosition = pressPosition;
    e.delta = at - lastPosition;
    e.pressed = pressedObject();
    return e;
}

template <class Call>
void EventSystem::Send(uint64_t id, bool drag, Call call) {
    if (!id) return;
    GameObject* object = world().FindById(id);
    if (!object || !object->activeInHierarchy()) return;
    // By index: a handler may add components to its object while it runs.
    for (size_t i = 0; i < object->GetComponents().size(); ++i) {
        Component* c = object->GetComponents()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (h && (drag ? h->HandlesDrag() : h->HandlesPress())) call(*h);
    }
}

void EventSystem::PointerDown(Vec2 at, Input& input) {
    if (onUi) EndGesture(lastPosition, false);  // a release we never saw
    GameObject* hit = RaycastTop(at);
    if (!hit) return;
    input.ConsumePointer();
    onUi = true;
    dragging = false;
    eligibleForClick = true;
    pressPosition = lastPosition = at;
    GameObject* press = FindHandlerObject(hit, false);
    GameObject* drag = FindHandlerObject(hit, true);
    pressId = press ? press->id() : 0;
    dragId = drag ? drag->id() : 0;
    const PointerEvent e = MakeEvent(at);
    Send(pressId, false, [&](PointerHandler& h) { h.OnPointerDown(e); });
    Send(dragId, true, [&](PointerHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(Vec2 at, Input& input) {
    if (!onUi) return;
    input.ConsumePointer();
    const PointerEvent e = MakeEvent(at);
    if (!dragging && dragId && Vec2::Distance(at, pressPosition) >= dragThreshold) {
        dragging = true;
        eligibleForClick = false;
        Send(dragId, true, [&](PointerHandler& h) { h.OnBeginDrag(e); });
        if (pressId != dragId) {  // the drag takes the gesture from the control that was pressed
            Send(pressId, false, [&](PointerHandler& h) { h.OnPointerUp(e); });
            pressId = 0;
        }
    }
    if (dragging) Send(dragId, true, [&](PointerHandler& h) { h.OnDrag(e); });
    lastPosition = at;
}

void EventSystem::PointerUp(Vec2 at, Input& input) {
    if (!onUi) return;
    input.ConsumePointer();
    EndGesture(at, true);
}

void EventSystem::EndGesture(Vec2 at, bool allowClick) {
    const PointerEvent e = MakeEvent(at);
    const uint64_t press = pressId, drag = dragId;
    const bool wasDragging = dragging;
    bool click = false;
    if (allowClick && eligibleForClick && press) {
        const GameObject* under = FindHandlerObject(RaycastTop(at), false);
        click = under && under->id() == press;
    }
    onUi = dragging = eligibleForClick = false;
    pressId = dragId = 0;
    lastPosition = at;
    Send(press, false, [&](PointerHandler& h) { h.OnPointerUp(e); });
    if (click) Send(press, false, [&](PointerHandler& h) { h.OnPointerClick(e); });
    if (wasDragging) Send(drag, true, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

}  // namespace Veldane::Engine
