/*
 * Runs a WindowRun from opening to shutdown and reports its result through a callback. StartWindow
 * hands the frame and ending callbacks to the main loop, RunWindow wraps it for callers that wait
 * for the result, and FormatStats turns the measurements into one line of text.
 */
#include "engine/sdl/Window.h"

#include <iomanip>
#include <memory>
#include <sstream>
#include <utility>

#include "engine/MainLoop.h"
#include "engine/sdl/WindowRun.h"

namespace Veldane::Engine::Sdl {

void StartWindow(World& world, const WindowOptions& options, std::function<void(int)> finished) {
    // Held by a plain pointer that both loop callbacks share; the ending callback deletes it, or
    // the failure branch below when the window does not open.
    auto* run = new WindowRun(world, options);
    if (!run->Open()) {
        delete run;
        if (finished) finished(WINDOW_UNAVAILABLE);
        return;
    }
    RunMainLoop([run] { return run->Frame(); },
                [run, finished = std::move(finished)] {
                    std::unique_ptr<WindowRun> owned(run);
                    const int result = owned->Finish();
                    owned.reset();  // SDL is shut down before the caller hears the result
                    if (finished) finished(result);
                });
}

int RunWindow(World& world, const WindowOptions& options) {
    int result = 1;
    // The lambda writes to a local variable, so this works only where StartWindow returns after
    // the run has ended.
    StartWindow(world, options, [&result](int r) { result = r; });
    return result;
}

std::string FormatStats(const WindowStats& s) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1);
    out << "window: " << s.frames << " frames (" << s.framesDrawn << " drawn) on " << s.rendererName << " at " << s.outputWidth << "x"
        << s.outputHeight << "; setup " << s.setupMs << " ms, first frame " << s.runToFirstFrameMs
        << " ms after run, " << s.startToFirstFrameMs << " ms after start; " << s.spritesRasterised
        << " sprites rasterised in " << s.spriteRasterMs << " ms; " << s.textsRendered << " texts in "
        << s.textRenderMs << " ms (cache " << s.textCacheSize << "/" << s.textCacheCapacity << ")";
    // Three decimals from here on, since frame times can be well under a millisecond: 0.4567
    // prints as 0.457, where one decimal would give 0.5.
    out << std::setprecision(3) << "; frame cpu mean " << s.frameCpuMeanMs << " ms, p99 " << s.frameCpuP99Ms
        << " ms, max " << s.frameCpuMaxMs << " ms; without sprite work (" << s.steadyFrames
        << " frames) mean " << s.steadyCpuMeanMs << " ms, p99 " << s.steadyCpuP99Ms << " ms, max "
        << s.steadyCpuMaxMs << " ms; present " << s.presentMeanMs << " ms; whole frame " << s.frameWallMeanMs
        << " ms; " << s.lastFrameItems << " items; rss " << s.residentKb << " kB, peak " << s.peakResidentKb
        << " kB";
    return out.str();
}

}  // namespace Veldane::Engine::Sdl
