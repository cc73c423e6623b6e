/*
 * Checks how UI rectangles become screen pixels and render items. The canvas scale comes from
 * screen size and match value, anchors and pivots place an element in its parent, and parent scale
 * and group alpha carry down to descendants. The tests build small hierarchies with the UiTest
 * helpers, change a setting and read the result straight back; only the tween test has to step the
 * world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/RenderList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace Veldane::Engine;
using Veldane::Engine::Testing::ExpectRect;
using Veldane::Engine::Testing::UiTest;

namespace {

// With the 720×1280 reference, match blends the width and height ratios geometrically: at
// 1440×1280 they are 2 and 1, so 0.5 gives √2 and not the plain average 1.5. canvasSize is the
// screen size divided by that scale.
struct ScaleCase {
    int screenW, screenH;
    float match;
    float scale;
    Vec2 canvasSize;
};

// Size is the anchor span plus sizeDelta, and position offsets the pivot from the matching point
// in the span, with y up. In the last row the span is 360×640 from (180, 320), so the lower-left
// pivot lands on (190, 330). The top edge is then at 970, which is 1280 − 970 = 310 in screen
// pixels.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    RectF screen;  // expected, in screen pixels (y down) on the 720×1280 canvas
};

}  // namespace

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class CanvasLayout : public UiTest {};

TEST_F(CanvasLayout, ScalerFitsReferenceByWidthHeightOrBetween) {
    const ScaleCase cases[] = {
        {720, 1280, 0.0f, 1.0f, {720, 1280}},
        {1080, 1920, 0.0f, 1.5f, {720, 1280}},
        {1080, 1920, 1.0f, 1.5f, {720, 1280}},
        {1440, 1280, 0.0f, 2.0f, {720, 640}},    // wide screen matched by width: a short canvas
        {1440, 1280, 1.0f, 1.0f, {1440, 1280}},  // ... or by height: a wide one
        {1440, 1280, 0.5f, std::sqrt(2.0f), {1440 / std::sqrt(2.0f), 1280 / std::sqrt(2.0f)}},
        {720, 1600, 0.0f, 1.0f, {720, 1600}},
        {720, 1600, 1.0f, 1.25f, {576, 1280}},
        {360, 640, 0.3f, 0.5f, {720, 1280}},  // same aspect: the match does not matter
    };
    GameObject& root = MakeCanvas("canvas");
    auto& canvas = *root.GetComponent<Canvas>();
    GameObject& full = MakeRect("full", root, {0, 0}, {1, 1});
    GameObject& box = MakeRect("box", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    for (const auto& c : cases) {
        // The same canvas and elements serve every row without a world step in between, so scale
        // and rectangles have to follow the new screen size and match as soon as they are read.
        Screen::SetSize(c.screenW, c.screenH);
        canvas.matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f) << what;
        EXPECT_NEAR(canvas.canvasSize().x, c.canvasSize.x, 0.01f) << what;
        EXPECT_NEAR(canvas.canvasSize().y, c.canvasSize.y, 0.01f) << what;
        // A stretched element covers the whole screen whatever the scale; a fixed one scales.
        ExpectRect(full.GetComponent<RectTransform>()->ScreenRect(),
                   {0, 0, float(c.screenW), float(c.screenH)}, what);
        const RectF r = box.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.w, 100 * c.scale, 0.01f) << what;
        // r.x is the left edge, so half the width is added to show that scaling keeps the box
        // centred.
        EXPECT_NEAR(r.x + r.w / 2, c.screenW / 2.0f, 0.01f) << what;
    }
}

TEST_F(CanvasLayout, AnchorsPivotAndSizeGiveTheScreenRect) {
    const LayoutCase cases[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {310, 590, 100, 100}},
        {"centred box moved up-right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {50, 100},
         {100, 100},
         {360, 490, 100, 100}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 700, 1260}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 50}, {20, 30, 200, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 40}, {610, 1230, 100, 40}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 120}, {20, 0, 680, 120}},
        {"left column stretched down", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {80, -200}, {0, 100, 80, 1080}},
        {"anchors apart, pivot off centre",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 0},
         {10, 10},
         {0, 0},
         {190, 310, 360, 640}},
    };
    GameObject& root = MakeCanvas("canvas");
    for (const auto& c : cases) {
        // Boxes from earlier rows stay under the same root. They do not disturb later ones, since
        // a rectangle depends on its parent and not on its siblings.
        GameObject& o = MakeRect(c.what, root, c.anchorMin, c.anchorMax, c.position, c.sizeDelta, c.pivot);
        ExpectRect(o.GetComponent<RectTransform>()->ScreenRect(), c.screen, c.what);
    }
}

TEST_F(CanvasLayout, ChildrenFollowParentRectScaleAndOffset) {
    GameObject& root = MakeCanvas("canvas");
    // A 400×200 panel centred 100 units above the middle, scaled to half about its pivot.
    GameObject& panel = MakeRect("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {400, 200});
    GameObject& fill = MakeRect("fill", panel, {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    // Anchor and pivot are both the top-right corner, so this box sits inside the panel with those
    // two corners touching.
    GameObject& corner = MakeRect("corner", panel, {1, 1}, {1, 1}, {0, 0}, {40, 40}, {1, 1});
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {160, 440, 400, 200}, "panel");
    ExpectRect(fill.GetComponent<RectTransform>()->ScreenRect(), {170, 450, 380, 180}, "fill");
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), {520, 440, 40, 40}, "corner");
    // Children shrink towards the panel's pivot, at (360, 540) on screen. The panel's right edge
    // moves from 560 to 460 and the corner box narrows from 40 to 20, so its left edge becomes
    // 440.
    panel.transform().localScale = {0.5f, 0.5f};
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {260, 490, 200, 100}, "scaled panel");
    ExpectRect(fill.GetComponent<RectTransform>()->ScreenRect(), {265, 495, 190, 90}, "scaled fill");
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), {440, 490, 20, 20}, "scaled corner");
    // Local points map back from the screen, relative to the pivot.
    Vec2 local;
    ASSERT_TRUE(fill.GetComponent<RectTransform>()->ScreenToLocal({360, 540}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // The result is in the element's own units, before the panel's scale: (455 − 360) / 0.5 = 190
    // across and (540 − 495) / 0.5 = 90 up.
    ASSERT_TRUE(fill.GetComponent<RectTransform>()->ScreenToLocal({455, 495}, local));
    EXPECT_NEAR(local.x, 190, 1e-3f);
    EXPECT_NEAR(local.y, 90, 1e-3f);
    // A zero scale squeezes the panel to a point, so no single local point matches a screen
    // position and the call must report failure.
    panel.transform().localScale = {0, 0};
    EXPECT_FALSE(fill.GetComponent<RectTransform>()->ScreenToLocal({360, 540}, local));
}

TEST_F(CanvasLayout, SubmitsScreenItemsInHierarchyOrderWithGroupAlphaAndSorting) {
    GameObject& back = MakeCanvas("back", 0);
    // Created after the back canvas but filled before it, so the expected order of the items rests
    // on the sort orders 0 and 5, not on when the graphics were made.
    GameObject& front = MakeCanvas("front", 5);
    GameObject& popup = MakeRect("popup", front, {0, 0}, {1, 1});
    auto& group = popup.AddComponent<CanvasGroup>();
    // Multiplies into the alpha of everything below the popup: the opaque panel comes out at 0.5
    // and the label at 0.8 × 0.5 = 0.4.
    group.alpha = 0.5f;
    GameObject& panel = MakeImage("panel", popup, {360, 640}, {400, 300});
    panel.GetComponent<Image>()->sprite = "panel";
    GameObject& label = MakeRect("label", panel, {0, 0}, {1, 1});
    auto& text = label.AddComponent<Text>();
    text.text = "Level 12";
    text.fontSize = 40;
    text.color = Color::Hex(0xFFCC00, 0.8f);
    GameObject& bg = MakeImage("bg", back, {360, 640}, {720, 1280});
    bg.GetComponent<Image>()->sprite = "bg";
    // Inactive, so it must add no item; the three expected are the background, the panel and the
    // label.
    MakeImage("hidden", back, {0, 0}, {10, 10}).SetActive(false);

    // 1.5 times the reference in both directions, so the panel's centre (360, 640) becomes (540,
    // 960) and its width 400 becomes 600.
    Screen::SetSize(1080, 1920);
    RenderList list;
    world.Render(list);
    list.Sort();
    ASSERT_EQ(list.size(), 3u);
    const auto& items = list.all();
    EXPECT_EQ(items[0].sprite, "bg");
    EXPECT_EQ(items[1].sprite, "panel");
    EXPECT_EQ(items[2].text, "Level 12");
    for (const auto& item : items) EXPECT_EQ(item.space, RenderSpace::Screen);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.4f);
    EXPECT_FLOAT_EQ(items[2].fontSize, 60.0f);  // canvas units × 1.5
    EXPECT_NEAR(items[1].position.x, 540, 1e-3f);
    EXPECT_NEAR(items[1].position.y, 960, 1e-3f);
    EXPECT_NEAR(items[1].size.x, 600, 1e-3f);
    // A fully transparent group submits nothing at all, rather than invisible items, which leaves
    // just the background.
    group.alpha = 0.0f;
    list.Clear();
    world.Render(list);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(CanvasLayout, FadeTweensDriveCanvasGroupsAndGraphics) {
    GameObject& root = MakeCanvas("canvas");
    GameObject& popup = MakeRect("popup", root, {0, 0}, {1, 1});
    auto& group = popup.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    auto& image = *MakeImage("panel", popup, {360, 640}, {100, 100}).GetComponent<Image>();
    world.tweens().Fade(group, popup, 1.0f, 0.5f);
    world.tweens().ColorTo(image, image.gameObject(), Color::Hex(0xFF0000), 0.5f);
    // At 60 steps a second the half-second tweens need 30 steps; the extra one covers rounding in
    // the summed time. The checks that follow then expect the exact end values.
    for (int i = 0; i < 31; ++i) world.Step();
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(image.color, Color::Hex(0xFF0000));
}
