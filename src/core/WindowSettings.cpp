/*
 * Carries the window's geometry to and from the profile's settings. Load accepts the size first
 * and the position separately, so a bad position costs only the position; Store writes the
 * matching keys and saves once at the end.
 */
#include "core/WindowSettings.h"

#include "core/ProtectedSettingsStore.h"

namespace Veldane::Core {

namespace {
// Beyond any desktop there is; a larger value was not written by the game.
constexpr int kMaxPoints = 1 << 15;
}  // namespace

Engine::WindowGeometry WindowSettings::Load() {
    Engine::WindowGeometry g;
    const int w = ProtectedSettingsStore::GetInt("window_width", 0);
    const int h = ProtectedSettingsStore::GetInt("window_height", 0);
    // A missing key reads as 0 and is refused here, which returns the default geometry.
    if (w <= 0 || h <= 0 || w > kMaxPoints || h > kMaxPoints) return g;
    g.width = w;
    g.height = h;
    g.fullscreen = ProtectedSettingsStore::GetInt("window_fullscreen", 0) == 1;
    if (ProtectedSettingsStore::HasKey("window_x") && ProtectedSettingsStore::HasKey("window_y")) {
        const int x = ProtectedSettingsStore::GetInt("window_x", 0);
        const int y = ProtectedSettingsStore::GetInt("window_y", 0);
        // Negative coordinates are accepted, since a monitor left of or above the main one has
        // them.
        if (x > -kMaxPoints && x < kMaxPoints && y > -kMaxPoints && y < kMaxPoints) {
            g.x = x;
            g.y = y;
            g.centred = false;
        }
    }
    return g;
}

void WindowSettings::Store(const Engine::WindowGeometry& g) {
    // An unsized geometry leaves the previously stored values untouched.
    if (!g.sized()) return;
    ProtectedSettingsStore::SetInt("window_width", g.width);
    ProtectedSettingsStore::SetInt("window_height", g.height);
    ProtectedSettingsStore::SetInt("window_fullscreen", g.fullscreen ? 1 : 0);
    // Deleting both keys makes the next Load skip the position, so an older one does not come
    // back.
    if (g.centred) {
        ProtectedSettingsStore::DeleteKey("window_x");
        ProtectedSettingsStore::DeleteKey("window_y");
    } else {
        ProtectedSettingsStore::SetInt("window_x", g.x);
        ProtectedSettingsStore::SetInt("window_y", g.y);
    }
    ProtectedSettingsStore::Save();
}

}  // namespace Veldane::Core
