#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Veldane::Engine {

// FocusLost: the window was minimised or another window took the keyboard; FocusGained: back.
// Wheel: the mouse wheel turned over `position` by `amount` notches (up or away positive).
// KeyUp: a navigation key was let go (only ever after its Key).
enum class InputEventType : uint8_t { PointerDown, PointerMove, PointerUp, Back, Key, FocusLost, FocusGained, Wheel, KeyUp };

// The keys a keyboard or a gamepad plays with, whatever sent them: arrows (or the pad's cross and
// stick), Confirm (Space, Enter, the pad's south button) and the focus ring's Next and Previous
// (Tab and Shift-Tab, the shoulder buttons).
enum class NavKey : uint8_t { None, Up, Down, Left, Right, Confirm, Next, Previous };

// A pointer, back-key or navigation-key event; pointer positions in screen pixels (origin
// top-left, y down).
struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    Vec2 position{};
    NavKey key = NavKey::None;
    float amount = 0.0f;  // Wheel
};

// This frame's input. Backends (or a script) queue events before the frame; the world moves
// them into the frame's view at the start of Step, so every component sees the same state.
class Input {
public:
    void Queue(InputEvent event) { queued.push_back(event); }
    bool hasQueued() const { return !queued.empty(); }
    void BeginFrame();

    const std::vector<InputEvent>& events() const { return frameEvents; }
    bool pointerDown() const { return downThisFrame; }  // went down this frame
    bool pointerUp() const { return upThisFrame; }      // went up this frame
    bool pointerHeld() const { return held; }
    bool backPressed() const { return back; }
    // The back key is used up by whoever answered it (a cancelled pick), so nothing else acts on it.
    void ConsumeBack() { back = false; }
    // `key` went down this frame and nobody has used it yet.
    bool keyPressed(NavKey key) const { return (keys & ~usedKeys & Bit(key)) != 0; }
    void ConsumeKey(NavKey key) { usedKeys |= Bit(key); }
    bool anyKeyPressed() const { return keys != 0; }
    // `key` is held down (pressed and not yet let go); a window that loses the keyboard lets go.
    bool keyHeld(NavKey key) const { return (heldKeys & Bit(key)) != 0; }
    // Notches the wheel turned this frame (up positive) and where the mouse was.
    float wheel() const { return wheelAmount; }
    Vec2 wheelPosition() const { return wheelAt; }
    bool focusLost() const { return lostFocus; }      // this frame
    bool focusGained() const { return gainedFocus; }  // this frame
    bool windowFocused() const { return focused; }
    // Who plays with the arrows and Confirm (the board of a level being played) says so every
    // frame; the focus ring then leaves those keys to it. Read as of the frame before.
    void ClaimNavigation() { claimNow = true; }
    bool navigationClaimed() const { return claimedBefore; }
    Vec2 pointerPosition() const { return position; }
    // A UI element that took this frame's pointer event marks it so the world below ignores it.
    void ConsumePointer() { consumed = true; }
    bool pointerConsumed() const { return consumed; }

private:
    static uint16_t Bit(NavKey key) { return static_cast<uint16_t>(1u << static_cast<unsigned>(key)); }

    std::vector<InputEvent> queued;
    std::vector<InputEvent> frameEvents;
    Vec2 position{};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool back = false;
    bool consumed = false;
    float wheelAmount = 0.0f;
    Vec2 wheelAt{};
    uint16_t keys = 0;
    uint16_t heldKeys = 0;
    uint16_t usedKeys = 0;
    bool claimNow = false;
    bool claimedBefore = false;
    bool lostFocus = false;
    bool gainedFocus = false;
    bool focused = true;
};

// Scripted input for tests and headless runs: events keyed by the frame at which they are queued.
class ScriptedInput {
public:
    void At(int64_t frame, InputEvent event) { script.push_back({frame, event}); }
    // Taps (down and up) and drags spread over a few frames, as a finger would.
    void Tap(int64_t frame, Vec2 at);
    void Drag(int64_t frame, Vec2 from, Vec2 to, int frames = 4);
    void Key(int64_t frame, NavKey key) { At(frame, {InputEventType::Key, {}, key}); }
    // Queues the events due at `frame` into `input`.
    void Feed(int64_t frame, Input& input);
    bool finished(int64_t frame) const;

private:
    struct Scheduled {
        int64_t frame;
        InputEvent event;
    };
    std::vector<Scheduled> script;
};

}  // namespace Veldane::Engine
