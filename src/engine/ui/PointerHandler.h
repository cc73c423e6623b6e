#pragma once
#include "engine/Math.h"

namespace Veldane::Engine {

class GameObject;

// One pointer event as the UI hands it to a control, in screen pixels (y down).
struct PointerEvent {
    Vec2 position{};
    Vec2 pressPosition{};           // where the press began
    Vec2 delta{};                   // movement since the previous event of this press
    GameObject* pressed = nullptr;  // the object that took the press, if any
};

// Components that take pointer input from the UI event system. A press goes to the nearest
// object, from the graphic hit upwards, with a handler that takes presses; a drag goes to the
// nearest with one that takes drags (a scroll view above a button). Every handler on that object
// is called. A click comes on release when the pointer is still over the pressed object and no
// drag by another object began.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnInitializePotentialDrag(const PointerEvent&) {}  // at the press, before any drag
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace Veldane::Engine
