#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/RenderView.h"
#include "engine/WindowGeometry.h"

namespace Veldane::Engine {
class World;
class SpriteCatalogue;
}  // namespace Veldane::Engine

namespace Veldane::Engine::Sdl {

// What a window run measured; filled in when RunWindow returns (frames and preloading as it goes).
struct WindowStats {
    int64_t frames = 0;
    int64_t framesDrawn = 0;  // frames that changed what the screen shows, so were drawn and presented
    bool preloading = false;  // the set is still being rasterised behind the game (kept up every frame)
    std::string rendererName;
    int outputWidth = 0;  // drawable pixels of the last frame
    int outputHeight = 0;
    double setupMs = 0;              // SDL, window, renderer, fonts, icon
    double runToFirstFrameMs = 0;    // RunWindow called -> first frame presented
    double startToFirstFrameMs = 0;  // program start (static initialisation) -> first frame presented
    int spritesRasterised = 0;
    double spriteRasterMs = 0;
    int textsRendered = 0;
    double textRenderMs = 0;
    size_t textCacheSize = 0;
    size_t textCacheCapacity = 0;
    int missingSprites = 0;     // names asked for that the catalogue does not have
    double frameCpuMeanMs = 0;  // input, Step, collecting and drawing, before presenting
    double frameCpuP99Ms = 0;
    double frameCpuMaxMs = 0;
    int64_t steadyFrames = 0;  // frames that neither rasterised nor uploaded a sprite, nor the first
    double steadyCpuMeanMs = 0;
    double steadyCpuP99Ms = 0;
    double steadyCpuMaxMs = 0;
    double presentMeanMs = 0;    // presenting (the driver's share, and the wait for vsync)
    double frameWallMeanMs = 0;  // a whole frame
    size_t lastFrameItems = 0;
    long residentKb = 0;  // at the end
    long peakResidentKb = 0;
};

struct WindowOptions {
    int width = 0;  // window size in points; 0 x 0: 720 x 1280, shrunk to fit the display
    int height = 0;
    std::string title = "Veldane";
    std::string screenshotPath;  // a PNG of the frame `frames` (the first when `frames` is 0)
    int64_t frames = 0;          // frames to run before returning 0; 0 runs until the window closes
    float fixedStep = 0.0f;      // seconds a frame; 0 measures real time, capped at Time::kMaxStep
    bool vsync = true;
    // The loop's top rate, when vsync does not hold it back; 0: the display's refresh rate (60 when
    // unknown). Counted runs are not held back.
    int maxFramesPerSecond = 0;
    std::string renderer;  // "opengl", "opengles2", "software", or "": SDL_RENDER_DRIVER, else opengl
                           // (opengles2 in the browser), else software
    std::string iconSprite = "Icon";           // rasterised for the window icon; the first jewel if absent
    const SpriteCatalogue* sprites = nullptr;  // the sprite set; SpriteCatalogue::Current() if null
    std::string fontDir;                       // folder with DejaVuSans.ttf; the system's if empty
    Color background = Color::Hex(0x0B2A3F);
    size_t textCacheCapacity = 256;  // distinct strings kept as textures
    // When the whole sprite set is rasterised (on several threads); what a frame draws is always
    // rasterised when first drawn.
    enum class Preload { None, BeforeFirstFrame, AfterFirstFrame };
    Preload preloadSprites = Preload::AfterFirstFrame;
    std::function<void(World&)> onFrame;     // before every Step, after the frame's input was queued
    std::function<RenderView(World&)> view;  // the world camera's view; a default view if empty
    // After each frame is drawn: a path to write that frame to as a PNG, or empty for none.
    std::function<std::string(World&)> screenshotRequest;
    // Where the player left the window last time (ignored when a size is asked for above or a
    // screenshot is taken); told where it is now whenever full screen is toggled and at the end.
    WindowGeometry startGeometry;
    std::function<void(const WindowGeometry&)> onGeometryChanged;
    WindowStats* stats = nullptr;  // receives the measurements, when set
    bool printStats = false;       // also writes them to the debug log (so does VELDANE_WINDOW_STATS=1)
};

// Opens the portrait window and runs `world` in it: each frame translates window events into
// input (mouse and touch as pointer, Escape and the Android back key as Back, arrows, Space,
// Enter and Tab as navigation keys, minimising or losing the keyboard as FocusLost; F11 toggles
// full screen; closing the window ends the run), steps the world, draws its render list letterboxed into the window and
// presents. Returns 0 when the window was closed, the frames ran or the device asked to quit;
// 1 when a screenshot could not be written; WINDOW_UNAVAILABLE when no window could be opened.
// Blocks until the run ends: for the desktop, where the loop is the program's own.
int RunWindow(World& world, const WindowOptions& options);
inline constexpr int WINDOW_UNAVAILABLE = 3;

// The same run through the platform's main loop (see MainLoop.h): `finished` receives the result
// once the run has ended and SDL is shut down. In the browser this call never returns, so
// `world`, and whatever the options' callbacks use, must outlive the page.
void StartWindow(World& world, const WindowOptions& options, std::function<void(int)> finished);

// The stats as one line for the log.
std::string FormatStats(const WindowStats& stats);

}  // namespace Veldane::Engine::Sdl
