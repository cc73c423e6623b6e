/*
 * Finds or draws the PNG that reminders show, and returns its path, or an empty string when there
 * is no usable cache folder, no source art or the drawing fails. An existing PNG is reused as long
 * as it is at least as new as the SVG.
 */
#include "app/ReminderIcon.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Resources.h"
#include "logging/DebugLog.h"
#ifdef VELDANE_HAVE_SDL
#include "engine/sdl/Image.h"
#endif

namespace Veldane::App {

namespace {
namespace fs = std::filesystem;

// Large enough for a notification's icon on a high-density screen; the desktop scales it down.
constexpr int kIconSize = 128;

fs::path CacheDir() {
    // Only an absolute path counts; a relative or empty value falls through to HOME, so
    // HOME=/home/u gives /home/u/.cache/veldane.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "veldane";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return fs::path(home) / ".cache" / "veldane";
    return {};
}
}  // namespace

std::string ReminderIconPath() {
#ifdef VELDANE_HAVE_SDL
    const fs::path svg = fs::path(Engine::Resources::AssetRoot()) / "Sprites" / "icon_0.svg";
    const fs::path dir = CacheDir();
    std::error_code ec;
    if (dir.empty() || !fs::is_regular_file(svg, ec)) return {};
    const fs::path png = dir / "icon_0.png";
    const auto drawn = fs::last_write_time(png, ec);
    // A missing PNG has set ec above, which leads to drawing. The second check is for the SVG's
    // time: a failed read returns the earliest time, which would make a stale PNG look current.
    if (!ec && drawn >= fs::last_write_time(svg, ec) && !ec) return png.string();
    fs::create_directories(dir, ec);
    std::string error;
    if (!Engine::Sdl::RasteriseSvgToPng(svg.string(), kIconSize, png.string(), &error)) {
        Logging::DebugLog::Warning("reminders: no icon (" + error + ")");
        return {};
    }
    return png.string();
#else
    return {};
#endif
}

}  // namespace Veldane::App
