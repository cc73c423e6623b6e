#include <gtest/gtest.h>

#include "engine/Letterbox.h"
#include "engine/RenderView.h"

using namespace Veldane::Engine;

TEST(Letterbox, FitsThePortraitCanvasIntoAnyOutput) {
    struct Case {
        Vec2 output;
        float scale;
        RectF viewport;
    };
    const Case cases[] = {
        {{720, 1280}, 1.0f, {0, 0, 720, 1280}},         // exact
        {{1440, 2560}, 2.0f, {0, 0, 1440, 2560}},       // HiDPI drawable
        {{360, 640}, 0.5f, {0, 0, 360, 640}},           // half size
        {{1000, 1280}, 1.0f, {140, 0, 720, 1280}},      // wider: bars left and right
        {{720, 1600}, 1.0f, {0, 160, 720, 1280}},       // taller: bars top and bottom
        {{1920, 1080}, 0.84375f, {656, 0, 608, 1080}},  // landscape monitor
        {{1000, 1000}, 0.78125f, {218, 0, 563, 1000}},  // odd leftover split by flooring
        {{0, 0}, 1.0f / 1280.0f, {0, 0, 1, 1}},         // minimised window stays usable
    };
    for (const Case& c : cases) {
        const Letterbox box = ComputeLetterbox(c.output, kCanvasSize);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.output.x << "x" << c.output.y;
        EXPECT_EQ(box.viewport, c.viewport)
            << c.output.x << "x" << c.output.y << " gave " << box.viewport.x << "," << box.viewport.y << " "
            << box.viewport.w << "x" << box.viewport.h;
    }
}

TEST(Letterbox, WindowPointsMapToCanvasPixelsAndBack) {
    struct Case {
        Vec2 window, output, point, canvas;
    };
    const Case cases[] = {
        {{720, 1280}, {720, 1280}, {360, 640}, {360, 640}},
        {{720, 1280}, {1440, 2560}, {100, 200}, {100, 200}},  // HiDPI: points are not pixels
        {{1000, 1280}, {1000, 1280}, {140, 0}, {0, 0}},       // the canvas corner behind a bar
        {{1000, 1280}, {1000, 1280}, {50, 10}, {-90, 10}},    // on the bar: outside the canvas
        {{360, 640}, {360, 640}, {180, 320}, {360, 640}},
        {{360, 800}, {720, 1600}, {180, 400}, {360, 640}},  // HiDPI and letterboxed
    };
    for (const Case& c : cases) {
        const Letterbox box = ComputeLetterbox(c.output, kCanvasSize);
        const Vec2 got = box.OutputToCanvas(WindowToOutput(c.point, c.window, c.output));
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3) << c.point.x << "," << c.point.y;
        const Vec2 back = box.CanvasToOutput(got);
        const Vec2 output = WindowToOutput(c.point, c.window, c.output);
        EXPECT_NEAR(back.x, output.x, 1e-3);
        EXPECT_NEAR(back.y, output.y, 1e-3);
    }
}

TEST(RenderView, WorldAndCanvasConvertBothWays) {
    struct Case {
        RenderView view;
        Vec2 world, canvas;
    };
    const Case cases[] = {
        {{{0, 0}, 6.4f}, {0, 0}, {360, 640}},     // centre of the view at the canvas centre
        {{{0, 0}, 6.4f}, {1, 1}, {460, 540}},     // 100 px a unit; world y up, canvas y down
        {{{0, 0}, 6.4f}, {-3.6f, 6.4f}, {0, 0}},  // top-left corner
        {{{0, 0}, 12.8f}, {1, -2}, {410, 740}},   // zoomed out: 50 px a unit
        {{{4, -1}, 6.4f}, {4, -1}, {360, 640}},   // a moved camera
        {{{4, -1}, 6.4f}, {3, 0}, {260, 540}},
    };
    for (const Case& c : cases) {
        const Vec2 canvas = WorldToCanvas(c.view, c.world);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3) << c.world.x << "," << c.world.y;
        const Vec2 world = CanvasToWorld(c.view, c.canvas);
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
    }
}
