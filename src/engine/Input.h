#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Veldane::Engine {

enum class InputEventType : uint8_t { PointerDown, PointerMove, PointerUp, Back };

// A pointer or back-key event in screen pixels (origin top-left, y down).
struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    Vec2 position{};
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
    Vec2 pointerPosition() const { return position; }
    // A UI element that took this frame's pointer event marks it so the world below ignores it.
    void ConsumePointer() { consumed = true; }
    bool pointerConsumed() const { return consumed; }

private:
    std::vector<InputEvent> queued;
    std::vector<InputEvent> frameEvents;
    Vec2 position{};
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool back = false;
    bool consumed = false;
};

// Scripted input for tests and headless runs: events keyed by the frame at which they are queued.
class ScriptedInput {
public:
    void At(int64_t frame, InputEvent event) { script.push_back({frame, event}); }
    // Taps (down and up) and drags spread over a few frames, as a finger would.
    void Tap(int64_t frame, Vec2 at);
    void Drag(int64_t frame, Vec2 from, Vec2 to, int frames = 4);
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
