#include "engine/ui/EventSystem.h"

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
                break;
        }
    }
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
