/*
 * Folds queued input events into one steady state per frame, and replays scripted events through
 * the same queue. BeginFrame takes over the whole queue in order; events queued later wait for its
 * next call. Pressed flags start afresh each time, while the pointer position, held states and
 * focus carry over. A script's Feed has to run before BeginFrame for its events to count in that
 * frame.
 */
#include "engine/Input.h"

namespace Veldane::Engine {

void Input::BeginFrame() {
    // Swapping lets the two vectors trade storage; the previous frame's events end up in `queued`
    // and are dropped next.
    frameEvents.swap(queued);
    queued.clear();
    downThisFrame = upThisFrame = back = consumed = false;
    wheelAmount = 0.0f;
    keys = usedKeys = 0;
    lostFocus = gainedFocus = false;
    // A claim shows one frame later and lapses unless it is made again.
    claimedBefore = claimNow;
    claimNow = false;
    for (const InputEvent& e : frameEvents) {
        switch (e.type) {
            case InputEventType::PointerDown:
                downThisFrame = true;
                held = true;
                position = e.position;
                break;
            case InputEventType::PointerMove:
                position = e.position;
                break;
            case InputEventType::PointerUp:
                upThisFrame = true;
                held = false;
                position = e.position;
                break;
            case InputEventType::Back:
                back = true;
                break;
            case InputEventType::Key:
                keys |= Bit(e.key);
                heldKeys |= Bit(e.key);
                break;
            case InputEventType::KeyUp:
                // `keys` is left alone, so a key pressed and let go within one frame still reads
                // as pressed.
                heldKeys &= static_cast<uint16_t>(~Bit(e.key));
                break;
            case InputEventType::FocusLost:
                lostFocus = focused;
                focused = false;
                heldKeys = 0;  // its release goes to the other window
                break;
            case InputEventType::FocusGained:
                gainedFocus = !focused;
                focused = true;
                break;
            case InputEventType::Wheel:
                wheelAmount += e.amount;
                wheelAt = e.position;
                break;
        }
    }
}

void ScriptedInput::Tap(int64_t frame, Vec2 at) {
    At(frame, {InputEventType::PointerDown, at});
    At(frame + 1, {InputEventType::PointerUp, at});
}

void ScriptedInput::Drag(int64_t frame, Vec2 from, Vec2 to, int frames) {
    // With zero frames there would be no move, and a negative count could put the release before
    // the press.
    if (frames < 1) frames = 1;
    At(frame, {InputEventType::PointerDown, from});
    // From x 0 to 80 at frame 10 with 4 frames: down at 10, moves to 20, 40, 60 and 80 at 11 to
    // 14, up at 15.
    for (int i = 1; i <= frames; ++i)
        At(frame + i, {InputEventType::PointerMove, Vec2::Lerp(from, to, static_cast<float>(i) / frames)});
    At(frame + frames + 1, {InputEventType::PointerUp, to});
}

void ScriptedInput::Feed(int64_t frame, Input& input) {
    // Frames must match exactly, so events due at a frame number that is passed over are not
    // queued later.
    for (const Scheduled& s : script)
        if (s.frame == frame) input.Queue(s.event);
}

bool ScriptedInput::finished(int64_t frame) const {
    // An event due at `frame` itself still counts as pending.
    for (const Scheduled& s : script)
        if (s.frame >= frame) return false;
    return true;
}

}  // namespace Veldane::Engine
