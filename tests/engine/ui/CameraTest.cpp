/*
 * Checks how a camera maps between screen pixels and world units, which world rectangle it shows,
 * and which camera counts as the main one. Screen size is static state shared across tests, so the
 * fixture resets it before and after each one. Cameras live in the fixture's world, and a test
 * sets the screen size before asking a camera for a mapping that depends on it.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

using namespace Veldane::Engine;

namespace {

// orthographicSize is half the visible height, so pixels per unit are screenH / (2 × size). In the
// landscape row that is 720 / 7.2 = 100, and pixel (0, 720) lies 640 left of and 360 below the
// centre, giving (1 − 6.4, 1 − 3.6) = (-5.4, -2.6).
struct CameraCase {
    int screenW, screenH;
    float orthographicSize;
    Vec2 cameraPosition;
    Vec2 screen;
    Vec2 world;
};

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { Screen::ResetSize(); }
    ~CameraTest() override { Screen::ResetSize(); }
    World world;
};

}  // namespace

TEST_F(CameraTest, ScreenAndWorldMapBothWaysWithYUp) {
    const CameraCase cases[] = {
        {720, 1280, 5.0f, {0, 0}, {360, 640}, {0, 0}},             // screen centre = camera position
        {720, 1280, 5.0f, {0, 0}, {0, 0}, {-2.8125f, 5.0f}},       // top-left: y up in the world
        {720, 1280, 5.0f, {0, 0}, {720, 1280}, {2.8125f, -5.0f}},  // bottom-right
        {720, 1280, 10.0f, {3, -2}, {360, 0}, {3, 8}},             // moved and zoomed out
        {1080, 1920, 6.4f, {0, 0}, {1080, 960}, {3.6f, 0}},        // 150 pixels per unit
        {1280, 720, 3.6f, {1, 1}, {0, 720}, {-5.4f, -2.6f}},       // landscape
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.screenW, c.screenH);
        GameObject& o = world.CreateObject("cam");
        o.transform().localPosition = c.cameraPosition;
        auto& cam = o.AddComponent<Camera>();
        cam.orthographicSize = c.orthographicSize;
        const Vec2 w = cam.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f)
            << c.screenW << "x" << c.screenH << " at " << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f)
            << c.screenW << "x" << c.screenH << " at " << c.screen.x << "," << c.screen.y;
        // Starts from the table's world point, not from w, so opposite errors in the two
        // directions cannot cancel out.
        const Vec2 back = cam.WorldToScreen(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
        world.Destroy(o);
    }
}

TEST_F(CameraTest, ViewFollowsAspectAndParentTransform) {
    GameObject& rig = world.CreateObject("rig");
    rig.transform().localPosition = {10, 0};
    GameObject& o = world.CreateObject("cam", &rig);
    o.transform().localPosition = {0, 4};
    auto& cam = o.AddComponent<Camera>();
    cam.orthographicSize = 8.0f;
    const RectF view = cam.viewRect();
    EXPECT_FLOAT_EQ(view.h, 16.0f);
    EXPECT_FLOAT_EQ(view.w, 9.0f);  // 16 × 720 / 1280
    // The rig's offset adds to the camera's own, putting the centre at (10, 4). x and y are the
    // rectangle's lowest corner, with y up.
    EXPECT_FLOAT_EQ(view.x, 10.0f - 4.5f);
    EXPECT_FLOAT_EQ(view.y, 4.0f - 8.0f);
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 80.0f);
}

// An untagged camera serves as main only while no active tagged one exists.
TEST_F(CameraTest, MainPrefersTaggedCameraAndForgetsDisabledOnes) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& ui = world.CreateObject("uiCam");
    auto& uiCam = ui.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &uiCam);
    GameObject& tiles = world.CreateObject("tileCam");
    tiles.tag = "MainCamera";
    auto& tileCam = tiles.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &tileCam);
    tiles.SetActive(false);
    EXPECT_EQ(Camera::main(), &uiCam);
    world.Destroy(ui);
    EXPECT_EQ(Camera::main(), nullptr);
}
