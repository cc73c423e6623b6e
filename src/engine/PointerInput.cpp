/*
 * Reduces mouse and finger events to one stream of pointer events in canvas pixels, queued on the
 * Input. A press counts only while neither source holds the pointer, and moves and releases count
 * only from the one that holds it, so no second down is queued before the first one's up.
 */
#include "engine/PointerInput.h"

namespace Veldane::Engine {

void PointerTranslator::Translate(const RawPointerEvent& e, const Letterbox& box, Input& input) {
    using Kind = RawPointerEvent::Kind;
    const Vec2 at = box.OutputToCanvas(e.position);
    const auto queue = [&](InputEventType type) { input.Queue({type, at}); };
    switch (e.kind) {
        case Kind::MouseDown:
            if (e.fromTouch || pressed()) return;
            mouseDown = true;
            queue(InputEventType::PointerDown);
            return;
        case Kind::MouseMove:
            if (!e.fromTouch && mouseDown) queue(InputEventType::PointerMove);
            return;
        case Kind::MouseUp:
            if (e.fromTouch || !mouseDown) return;
            mouseDown = false;
            queue(InputEventType::PointerUp);
            return;
        case Kind::FingerDown:
            if (pressed()) return;
            fingerDown = true;
            // Kept to tell fingers apart: if finger 7 pressed first, finger 9 lifting must not end
            // the press.
            finger = e.finger;
            queue(InputEventType::PointerDown);
            return;
        case Kind::FingerMove:
            if (fingerDown && e.finger == finger) queue(InputEventType::PointerMove);
            return;
        case Kind::FingerUp:
            if (!fingerDown || e.finger != finger) return;
            fingerDown = false;
            queue(InputEventType::PointerUp);
            return;
    }
}

}  // namespace Veldane::Engine
