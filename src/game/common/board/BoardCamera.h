#pragma once
#include "engine/Math.h"

namespace Veldane::Game::Common {

// The orthographic camera that shows the tiles: centred on `position`, showing `orthographicSize`
// world units from the centre to the top edge. Screen points are pixels, origin top-left, y down.
struct BoardCamera {
    Engine::Vec2 position{};
    float orthographicSize = 5.0f;
    float screenWidth = 720.0f;
    float screenHeight = 1280.0f;

    float WorldPerPixel() const { return screenHeight > 0.0f ? 2.0f * orthographicSize / screenHeight : 0.0f; }
    Engine::Vec2 ScreenToWorld(Engine::Vec2 screen) const {
        const float k = WorldPerPixel();
        return {position.x + (screen.x - screenWidth * 0.5f) * k, position.y - (screen.y - screenHeight * 0.5f) * k};
    }
    Engine::Vec2 WorldToScreen(Engine::Vec2 world) const {
        const float k = WorldPerPixel();
        if (k == 0.0f) return {};
        return {(world.x - position.x) / k + screenWidth * 0.5f, screenHeight * 0.5f - (world.y - position.y) / k};
    }
};

}  // namespace Veldane::Game::Common
