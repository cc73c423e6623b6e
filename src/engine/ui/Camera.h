#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RenderList.h"

namespace Veldane::Engine {

// A 2D orthographic camera. World space has y up; screen space (pointer events, Screen render
// items) has its origin at the top left and y down. The camera's world position (from its
// transform) sits at the centre of the screen; `orthographicSize` is half the visible world
// height, and the visible width follows the screen's aspect. The camera's rotation is ignored.
class Camera : public Component {
public:
    Camera() { SetReceivesUpdates(false); }

    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Hex(0x0B2238);

    // The camera the world is drawn with: the first enabled camera tagged "MainCamera", else the
    // first enabled one; null when none is enabled.
    static Camera* main();

    Vec2 screenSize() const;
    float aspect() const;         // width / height
    float pixelsPerUnit() const;  // screen pixels per world unit
    Vec2 viewSize() const;        // visible world width and height
    RectF viewRect() const;       // visible world rectangle (x, y = bottom-left corner)

    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static std::vector<Camera*>& Enabled();
    void Unregister();
};

}  // namespace Veldane::Engine
