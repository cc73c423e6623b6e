/*
 * Tracks the enabled cameras and converts between screen pixels and world units. The conversions
 * share one scale, screen height over visible world height, and measure from the screen's centre,
 * where the camera's position lies. They read the screen size on each call, so a resize takes
 * effect at once.
 */
#include "engine/ui/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Screen.h"

namespace Veldane::Engine {

std::vector<Camera*>& Camera::Enabled() {
    static std::vector<Camera*> cameras;  // in the order they were enabled
    return cameras;
}

Camera* Camera::main() {
    const auto& cameras = Enabled();
    for (Camera* c : cameras)
        if (c->gameObject().tag == "MainCamera") return c;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() {
    auto& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    Unregister();
}
void Camera::OnDestroy() {
    Unregister();
}

void Camera::Unregister() {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Vec2 Camera::screenSize() const {
    return Screen::size();
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.x / s.y;
}

float Camera::pixelsPerUnit() const {
    // The lower bound keeps the scale finite, since ScreenToWorld also divides by it.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return screenSize().y / (2.0f * size);
}

Vec2 Camera::viewSize() const {
    const float h = 2.0f * orthographicSize;
    return {h * aspect(), h};
}

RectF Camera::viewRect() const {
    const Vec2 centre = transform().position();
    const Vec2 size = viewSize();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec2 s = screenSize();
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    const Vec2 centre = transform().position();
    // Subtracted the other way round from x because screen y points down. On an 800 by 600 screen
    // with orthographicSize 5 there are 60 pixels per unit, so with the camera at the origin pixel
    // (460, 240) is world (1, 1).
    return {centre.x + (screen.x - s.x * 0.5f) * unitsPerPixel,
            centre.y + (s.y * 0.5f - screen.y) * unitsPerPixel};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Vec2 s = screenSize();
    const float ppu = pixelsPerUnit();
    const Vec2 centre = transform().position();
    return {s.x * 0.5f + (world.x - centre.x) * ppu, s.y * 0.5f - (world.y - centre.y) * ppu};
}

}  // namespace Veldane::Engine
