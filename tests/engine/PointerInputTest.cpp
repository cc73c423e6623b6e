/*
 * Feeds raw mouse and finger events through a translator and compares the resulting game events as
 * one string. The translator remembers which source holds the press, so events must go through a
 * single instance in order; those from other sources are dropped until that press ends. Positions
 * pass through the letterbox on the way, turning output pixels into canvas pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PointerInput.h"
#include "engine/RenderView.h"

using namespace Veldane::Engine;

namespace {

using Kind = RawPointerEvent::Kind;

// The game events as text: "D x,y", "M x,y", "U x,y".
std::string Translate(const std::vector<RawPointerEvent>& raw, Vec2 output = kCanvasSize) {
    const Letterbox box = ComputeLetterbox(output, kCanvasSize);
    // A new translator for each call means no press carries over from one table row to the next.
    PointerTranslator pointer;
    Input input;
    for (const RawPointerEvent& e : raw) pointer.Translate(e, box, input);
    // The translated events are read after BeginFrame, so what was queued before it must show up
    // in this frame.
    input.BeginFrame();
    std::string out;
    for (const InputEvent& e : input.events()) {
        // Any type other than down and move prints as "U".
        const char* tag = e.type == InputEventType::PointerDown   ? "D"
                          : e.type == InputEventType::PointerMove ? "M"
                                                                  : "U";
        if (!out.empty()) out += " ";
        // The cast drops fractions, so expected texts hold whole pixels.
        out += std::string(tag) + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y));
    }
    return out;
}

// The last field marks a mouse event that merely copies a touch.
RawPointerEvent Mouse(Kind k, float x, float y, bool fromTouch = false) {
    return {k, {x, y}, 0, fromTouch};
}
RawPointerEvent Finger(Kind k, int64_t id, float x, float y) {
    return {k, {x, y}, id, false};
}

}  // namespace

TEST(PointerTranslator, OnePointerFromMouseOrTouch) {
    struct Case {
        const char* what;
        std::vector<RawPointerEvent> raw;
        const char* expected;
    };
    // In the two-finger row, finger 2 goes down, moves and lifts while finger 1 holds the press,
    // and none of it appears. Once finger 1 lifts at 12,12, a new press by finger 2 at 70,70 is
    // accepted. In the hover row the release is dropped too, since no press came before it.
    const Case cases[] = {
        {"a mouse drag",
         {Mouse(Kind::MouseDown, 10, 20), Mouse(Kind::MouseMove, 30, 20), Mouse(Kind::MouseUp, 50, 20)},
         "D10,20 M30,20 U50,20"},
        {"hovering sends nothing", {Mouse(Kind::MouseMove, 5, 5), Mouse(Kind::MouseUp, 5, 5)}, ""},
        {"mouse copies of a touch are dropped",
         {Finger(Kind::FingerDown, 7, 100, 100), Mouse(Kind::MouseDown, 100, 100, true),
          Mouse(Kind::MouseMove, 120, 100, true), Finger(Kind::FingerMove, 7, 120, 100),
          Finger(Kind::FingerUp, 7, 120, 100), Mouse(Kind::MouseUp, 120, 100, true)},
         "D100,100 M120,100 U120,100"},
        {"a second finger is ignored until the first lifts",
         {Finger(Kind::FingerDown, 1, 10, 10), Finger(Kind::FingerDown, 2, 90, 90),
          Finger(Kind::FingerMove, 2, 80, 80), Finger(Kind::FingerUp, 2, 80, 80),
          Finger(Kind::FingerUp, 1, 12, 12), Finger(Kind::FingerDown, 2, 70, 70)},
         "D10,10 U12,12 D70,70"},
        {"the mouse cannot take over a finger's press",
         {Finger(Kind::FingerDown, 1, 10, 10), Mouse(Kind::MouseDown, 50, 50), Mouse(Kind::MouseUp, 50, 50),
          Finger(Kind::FingerUp, 1, 10, 10)},
         "D10,10 U10,10"},
    };
    for (const Case& c : cases) EXPECT_EQ(Translate(c.raw), c.expected) << c.what;
}

// In the first case the scale is 1, so x = 860 gives 860 - 140 = 720, the canvas's right edge. In
// the second it is 2, so 720,1280 gives 360,640.
TEST(PointerTranslator, PositionsGoThroughTheLetterbox) {
    // A 1000 x 1280 output: the canvas starts 140 pixels in.
    EXPECT_EQ(Translate({Mouse(Kind::MouseDown, 140, 0), Mouse(Kind::MouseUp, 860, 1280)}, {1000, 1280}),
              "D0,0 U720,1280");
    // Twice the canvas (HiDPI or a big window): output pixels halve.
    EXPECT_EQ(
        Translate({Finger(Kind::FingerDown, 3, 720, 1280), Finger(Kind::FingerUp, 3, 0, 0)}, {1440, 2560}),
        "D360,640 U0,0");
}
