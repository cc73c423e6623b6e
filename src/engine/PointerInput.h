#pragma once
#include <cstdint>

#include "engine/Input.h"
#include "engine/Letterbox.h"

namespace Veldane::Engine {

// A pointer event as a window system reports it, in output pixels.
struct RawPointerEvent {
    enum class Kind : uint8_t { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp };
    Kind kind = Kind::MouseDown;
    Vec2 position{};
    int64_t finger = 0;      // which finger, for finger events
    bool fromTouch = false;  // a mouse event the system made up from a touch
};

// Turns mouse and touch into the game's single pointer: the left mouse button or the first
// finger down owns the pointer until it lifts; other fingers, mouse copies of touches and
// moves without a press (hover) are dropped. Positions go through the letterbox to canvas pixels.
class PointerTranslator {
public:
    void Translate(const RawPointerEvent& e, const Letterbox& box, Input& input);
    bool pressed() const { return mouseDown || fingerDown; }

private:
    bool mouseDown = false;
    bool fingerDown = false;
    int64_t finger = 0;
};

}  // namespace Veldane::Engine
