#include "engine/sdl/WindowRun.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Letterbox.h"
#include "engine/MainLoop.h"
#include "engine/PointerInput.h"
#include "engine/ProcessStats.h"
#include "engine/RenderList.h"
#include "engine/Sprites.h"
#include "engine/World.h"
#include "engine/sdl/Gamepads.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/Window.h"
#include "logging/DebugLog.h"

#ifndef VELDANE_FONT_DIR
#define VELDANE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Veldane::Engine::Sdl {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point gProgramStart = Clock::now();
constexpr int kUploadsPerFrame = 4;  // textures made from preloaded sprites each frame
constexpr double kCalmAfterSeconds = 1.0;  // untouched this long, a calm scene runs at its own rate

double MsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// SDL's subsystems for one run, shut down in reverse when the run ends.
class SdlSession {
public:
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Logging::DebugLog::Error(std::string("window: SDL video cannot start: ") + SDL_GetError());
            return false;
        }
        video = true;
        IMG_Init(IMG_INIT_PNG);
        image = true;
        if (TTF_Init() != 0) {
            Logging::DebugLog::Warning(std::string("window: no text: ") + TTF_GetError());
        } else {
            ttf = true;
        }
        return true;
    }
    ~SdlSession() {
        if (ttf) TTF_Quit();
        if (image) IMG_Quit();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

private:
    bool video = false, image = false, ttf = false;
};

int DriverIndex(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// opengl when it is there (fast on every driver we have), else the software renderer. A browser
// offers WebGL, which SDL drives through its opengles2 renderer.
#ifdef __EMSCRIPTEN__
constexpr const char* kPreferredRenderer = "opengles2";
#else
constexpr const char* kPreferredRenderer = "opengl";
#endif

RendererPtr CreateRenderer(SDL_Window* window, const WindowOptions& options) {
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // SDL's own variable picks the renderer when the game does not (a broken GL driver, tests).
    std::string name = options.renderer;
    if (const char* env = SDL_GetHint(SDL_HINT_RENDER_DRIVER); name.empty() && env && *env) name = env;
    if (name != "software") {
        const char* wanted = name.empty() ? kPreferredRenderer : name.c_str();
        const int index = DriverIndex(wanted);
        if (index >= 0) {
            if (SDL_Renderer* r = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | vsync))
                return RendererPtr(r);
            Logging::DebugLog::Warning(std::string("window: renderer '") + wanted +
                                       "' failed: " + SDL_GetError());
        } else {
            Logging::DebugLog::Warning(std::string("window: no renderer '") + wanted + "'");
        }
    }
    // Presenting through an accelerated framebuffer costs the software renderer ~4 ms a frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int index = DriverIndex("software");
    return RendererPtr(SDL_CreateRenderer(window, index, SDL_RENDERER_SOFTWARE | vsync));
}

// 720 x 1280 points unless asked otherwise; shrunk, keeping the shape, to fit a display that is
// too small once the title bar has its room.
void ChooseWindowSize(const WindowOptions& options, int& w, int& h) {
    w = options.width > 0 ? options.width : static_cast<int>(kCanvasSize.x);
    h = options.height > 0 ? options.height : static_cast<int>(kCanvasSize.y);
    if (options.width > 0 || options.height > 0 || !options.screenshotPath.empty()) return;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return;
    constexpr int kDecorations = 64;
    const float fit =
        std::min(static_cast<float>(usable.w) / w, static_cast<float>(usable.h - kDecorations) / h);
    if (fit < 1.0f) {
        w = std::max(180, static_cast<int>(w * fit));
        h = std::max(320, static_cast<int>(h * fit));
    }
}

void SetIcon(SDL_Window* window, SpriteTextures& textures, const std::string& name) {
    const SpriteCatalogue& catalogue = textures.catalogue();
    const SpriteInfo* sprite = catalogue.Find(name);
    for (const SpriteInfo& s : catalogue.sprites())
        if (!sprite && s.group == "jewels") sprite = &s;
    if (!sprite) return;
    if (SurfacePtr icon = textures.Rasterise(*sprite, 64, 64)) SDL_SetWindowIcon(window, icon.get());
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0 ||
        IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        Logging::DebugLog::Error("window: screenshot '" + path + "' not written: " + SDL_GetError());
        return false;
    }
    return true;
}

// Raw window events in, the game's input events out (canvas pixels).
class EventTranslator {
public:
    EventTranslator(SDL_Window* w, SDL_Renderer* r) : window(w), renderer(r) {}
    Gamepads gamepads;

    // Returns false when the window asks to close.
    bool Pump(Input& input) {
        Refresh();
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) open = Translate(e, input) && open;
        return open;
    }

    // The windowed place and size (kept while full screen, for the way back) and the mode.
    WindowGeometry Geometry() const {
        WindowGeometry g = windowed;
        g.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        return g;
    }
    void RememberWindowed() {
        const Uint32 flags = SDL_GetWindowFlags(window);
        if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
        windowed.centred = false;
    }
    void SetWindowed(const WindowGeometry& g) { windowed = g; }
    // The window was uncovered since last asked: what it showed must be drawn again.
    bool TakeExposed() { return std::exchange(exposed, false); }
    std::function<void(const WindowGeometry&)> onGeometryChanged;

private:
    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
        if (!full) RememberWindowed();
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Logging::DebugLog::Warning(std::string("window: full screen refused: ") + SDL_GetError());
        Refresh();
        if (onGeometryChanged) onGeometryChanged(Geometry());
    }
    void Focus(bool now, Input& input) {
        if (now == focused) return;
        focused = now;
        input.Queue({now ? InputEventType::FocusGained : InputEventType::FocusLost, {}});
    }
    static NavKey NavFor(const SDL_Keysym& key) {
        switch (key.sym) {
            case SDLK_UP: return NavKey::Up;
            case SDLK_DOWN: return NavKey::Down;
            case SDLK_LEFT: return NavKey::Left;
            case SDLK_RIGHT: return NavKey::Right;
            case SDLK_SPACE:
            case SDLK_RETURN:
            case SDLK_KP_ENTER: return NavKey::Confirm;
            case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? NavKey::Previous : NavKey::Next;
            default: return NavKey::None;
        }
    }
    void TranslateKey(const SDL_KeyboardEvent& key, Input& input) {
        const SDL_Keycode sym = key.keysym.sym;
        if (key.type == SDL_KEYUP) {
            if (const NavKey nav = NavFor(key.keysym); nav != NavKey::None) input.Queue({InputEventType::KeyUp, {}, nav});
            return;
        }
        if (sym == SDLK_F11) {
            if (!key.repeat) ToggleFullscreen();
            return;
        }
        if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
            if (!key.repeat) input.Queue({InputEventType::Back, {}});
            return;
        }
        const NavKey nav = NavFor(key.keysym);
        // Held arrows and Tab repeat, as they do in any list; a held Enter presses only once.
        if (nav == NavKey::None || (key.repeat && nav == NavKey::Confirm)) return;
        input.Queue({InputEventType::Key, {}, nav});
    }

    void Refresh() {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        windowSize = {static_cast<float>(ww), static_cast<float>(wh)};
        outputSize = {static_cast<float>(ow), static_cast<float>(oh)};
        box = ComputeLetterbox(outputSize, kCanvasSize);
    }
    Vec2 FromWindow(int x, int y) const {
        return WindowToOutput({static_cast<float>(x), static_cast<float>(y)}, windowSize, outputSize);
    }
    // Finger positions are fractions of the window.
    Vec2 FromFinger(float nx, float ny) const { return {nx * outputSize.x, ny * outputSize.y}; }
    void Pointer(RawPointerEvent::Kind kind, Vec2 at, Input& input, bool fromTouch = false,
                 int64_t finger = 0) {
        pointer.Translate({kind, at, finger, fromTouch}, box, input);
    }

    bool Translate(const SDL_Event& e, Input& input) {
        using Kind = RawPointerEvent::Kind;
        if (gamepads.Translate(e, input)) return true;
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    case SDL_WINDOWEVENT_EXPOSED:
                        exposed = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MOVED:
                        Refresh();
                        RememberWindowed();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Focus(false, input);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        Focus(true, input);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                TranslateKey(e.key, input);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Pointer(e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                            FromWindow(e.button.x, e.button.y), input, e.button.which == SDL_TOUCH_MOUSEID);
                break;
            case SDL_MOUSEMOTION:
                Pointer(Kind::MouseMove, FromWindow(e.motion.x, e.motion.y), input,
                        e.motion.which == SDL_TOUCH_MOUSEID);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y
                                                                                                     : e.wheel.y);
                input.Queue({InputEventType::Wheel, box.OutputToCanvas(FromWindow(mx, my)), NavKey::None, notches});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Kind kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                                  : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                           : Kind::FingerMove;
                Pointer(kind, FromFinger(e.tfinger.x, e.tfinger.y), input, false,
                        static_cast<int64_t>(e.tfinger.fingerId));
                break;
            }
            default:
                break;
        }
        return true;
    }

    SDL_Window* window;
    SDL_Renderer* renderer;
    Vec2 windowSize{kCanvasSize};
    Vec2 outputSize{kCanvasSize};
    Letterbox box{};
    PointerTranslator pointer;
    WindowGeometry windowed;
    bool focused = true;
    bool exposed = false;
};

// The displays' usable areas, for checking a kept window place.
std::vector<IntRect> Displays() {
    std::vector<IntRect> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Mean, 99th percentile and maximum of `ms` (sorted in place).
void Summarise(std::vector<double>& ms, double& mean, double& p99, double& max) {
    if (ms.empty()) return;
    double sum = 0;
    for (double v : ms) sum += v;
    mean = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    max = ms.back();
    p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// Keeps the most recent frame times, so a long session stays bounded.
void Record(std::vector<double>& ms, double value) {
    if (ms.size() >= 100000) ms.erase(ms.begin(), ms.begin() + 50000);
    ms.push_back(value);
}


}  // namespace

struct WindowRun::Session : SdlSession {};
struct WindowRun::Events : EventTranslator {
    using EventTranslator::EventTranslator;
};

WindowRun::WindowRun(World& w, const WindowOptions& o) : world(w), options(o) {}

WindowRun::~WindowRun() {
    // The pads go with the run: no vibration may reach them afterwards.
    if (auto* desktop = dynamic_cast<DesktopDevice*>(&Device::Current())) {
        desktop->rumbleAvailable = nullptr;
        desktop->rumble = nullptr;
        desktop->clipboard = nullptr;
    }
}

bool WindowRun::Open() {
    runStart = Clock::now();
    session = std::make_unique<Session>();
    if (!session->Open()) return false;

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL turns batching off when a renderer is picked by name, as ours is; we draw through SDL only.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    int w = 0, h = 0;
    ChooseWindowSize(options, w, h);
    // The place the player left it in, when it still fits the displays there are.
    const bool keepsPlace = options.width <= 0 && options.height <= 0 && options.screenshotPath.empty();
    const WindowGeometry kept =
        keepsPlace ? FitSavedGeometry(options.startGeometry, Displays(), 180, 320) : WindowGeometry{};
    if (kept.sized()) {
        w = kept.width;
        h = kept.height;
    }
    const int x = kept.sized() && !kept.centred ? kept.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = kept.sized() && !kept.centred ? kept.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const Uint32 mode = keepsPlace && kept.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window.reset(SDL_CreateWindow(options.title.c_str(), x, y, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | mode));
    if (!window) {
        Logging::DebugLog::Error(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window.get(), 180, 320);
    renderer = CreateRenderer(window.get(), options);
    if (!renderer) {
        Logging::DebugLog::Error(std::string("window: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer.get(), &info) == 0) stats.rendererName = info.name;
    keepsPicture = stats.rendererName == "software";

    const SpriteCatalogue& catalogue = options.sprites ? *options.sprites : SpriteCatalogue::Current();
    const std::string fontDir = options.fontDir.empty() ? VELDANE_FONT_DIR : options.fontDir;
    drawer = std::make_unique<SdlRenderer>(renderer.get(), catalogue, fontDir, options.background,
                                           options.textCacheCapacity);
    SetIcon(window.get(), drawer->sprites(), options.iconSprite);
    threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    if (options.preloadSprites == WindowOptions::Preload::BeforeFirstFrame)
        drawer->sprites().Preload(WindowScale(), threads);
    stats.setupMs = MsSince(runStart);

    // Offscreen, nothing ever waits for a finished frame and the GL driver queues them without
    // bound (1.4 GB after 600 frames on llvmpipe); waiting for each frame keeps memory flat.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 && stats.rendererName.rfind("opengl", 0) == 0)
        finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    frames = options.frames > 0 ? options.frames : (options.screenshotPath.empty() ? 0 : 1);
    events = std::make_unique<Events>(window.get(), renderer.get());
    // While the window runs, the game's vibrations are the pads' rumble.
    if (auto* desktop = dynamic_cast<DesktopDevice*>(&Device::Current())) {
        Events* e = events.get();
        desktop->rumbleAvailable = [e] { return e->gamepads.HasRumble(); };
        desktop->rumble = [e](int ms, float strength) { e->gamepads.Rumble(ms, strength); };
        desktop->clipboard = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    }
    if (kept.sized()) events->SetWindowed(kept);  // the way back from a full screen it opens in
    events->RememberWindowed();
    events->onGeometryChanged = options.onGeometryChanged;
    frameMs.reserve(4096);
    steadyMs.reserve(4096);
    last = lastInput = Clock::now();
    return true;
}

float WindowRun::WindowScale() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer.get(), &ow, &oh);
    return ComputeLetterbox({float(ow), float(oh)}, kCanvasSize).scale;
}

// Frames a second the window's display shows; 60 when it does not say.
static int DisplayRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

bool WindowRun::Frame() {
    if (frames != 0 && stats.frames >= frames) return false;
    const Clock::time_point frameStart = Clock::now();
    if (!events->Pump(world.input()) || Device::Current().QuitRequested()) return false;
    if (world.input().hasQueued()) lastInput = frameStart;
    if (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED) {
        SDL_Delay(16);  // nothing to show; the capped step keeps the game from jumping on return
    }
    float step = options.fixedStep;
    if (step <= 0.0f) {
        const float elapsed = std::chrono::duration<float>(frameStart - last).count();
        step = first ? Time::kDefaultStep : std::clamp(elapsed, 0.0f, Time::kMaxStep);
    }
    last = frameStart;
    if (options.onFrame) options.onFrame(world);
    world.Step(step);
    SpriteTextures& sprites = drawer->sprites();
    const bool uploading = sprites.preloading();
    const int rasterisedBefore = sprites.rasterisedCount();
    if (uploading) sprites.PumpPreload(kUploadsPerFrame);
    stats.preloading = sprites.preloading();
    CollectFrame(world, list);
    const RenderView view = options.view ? options.view(world) : RenderView{};
    const std::string shotPath = options.screenshotRequest ? options.screenshotRequest(world) : std::string();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer.get(), &outW, &outH);
    if (outW != drawnWidth || outH != drawnHeight) drawn.Forget();
    // While playing, a frame that shows nothing new is neither drawn nor presented; a counted run
    // (a screenshot, a measurement) draws every frame.
    if (events->TakeExposed()) drawn.Forget();  // the window system lost what it showed
    const DrawnFrame::Change change = drawn.Compare(list, view, changedItems);
    const bool draw = frames != 0 || first || !shotPath.empty() || change != DrawnFrame::Change::None;
    if (draw) {
        // The software renderer's picture stays between frames, so a few moving things at rest
        // (a turning wheel, a pulsing button) are drawn again where they are and were, not the
        // whole screen. Counted runs and screenshots draw whole.
        damage.clear();
        if (change == DrawnFrame::Change::Some && frames == 0 && shotPath.empty() && keepsPicture)
            damage = drawer->Damage(list, drawn.remembered(), changedItems, view);
        if (damage.empty())
            drawer->Draw(list, view);
        else
            drawer->DrawAreas(list, view, damage);
        drawn.Remember(list, view);
        drawnWidth = outW;
        drawnHeight = outH;
        ++stats.framesDrawn;
    }
    ++stats.frames;
    // Kept up as the run goes, so the caller's hooks can read how far it is.
    if (options.stats) {
        options.stats->frames = stats.frames;
        options.stats->preloading = stats.preloading;
    }
    const double cpuMs = MsSince(frameStart);
    Record(frameMs, cpuMs);
    // Frames that rasterise or upload sprites are counted apart from the steady game.
    if (!first && !uploading && sprites.rasterisedCount() == rasterisedBefore) Record(steadyMs, cpuMs);
    if (!options.screenshotPath.empty() && stats.frames == frames &&
        !SaveScreenshot(renderer.get(), options.screenshotPath))
        result = 1;
    if (!shotPath.empty() && !SaveScreenshot(renderer.get(), shotPath)) result = 1;
    const Clock::time_point presentStart = Clock::now();
    if (draw) {
        SDL_RenderPresent(renderer.get());
        if (finish) finish();
    }
    presentMs += MsSince(presentStart);
    if (frames == 0 && MainLoopReturns()) {
        // Never faster than the display: without a working vsync (or on a frame not presented)
        // the loop would spin a core for frames nobody sees. (A browser paces its own frames.)
        int rate = options.maxFramesPerSecond > 0 ? options.maxFramesPerSecond : DisplayRate(window.get());
        // Left alone, a scene whose only motion is its scenery needs fewer frames; a touch brings
        // the full rate back on the next frame.
        const bool calm = world.calmFramesPerSecond > 0 &&
                          std::chrono::duration<double>(frameStart - lastInput).count() >= kCalmAfterSeconds;
        if (calm) rate = std::min(rate, world.calmFramesPerSecond);
        const double budgetMs = 1000.0 / rate;
        const double spentMs = MsSince(frameStart);
        if (spentMs < budgetMs - 1.0) SDL_Delay(static_cast<Uint32>(budgetMs - spentMs));
    }
    wallMs += MsSince(frameStart);
    if (first) {
        stats.runToFirstFrameMs = MsSince(runStart);
        stats.startToFirstFrameMs = MsSince(gProgramStart);
        first = false;
        // The rest of the set is rasterised behind the game, so later sprites appear without
        // a stall and the first frame waits only for its own.
        const bool more = frames == 0 || stats.frames < frames;
        if (more && options.preloadSprites == WindowOptions::Preload::AfterFirstFrame)
            sprites.StartPreload(WindowScale(), std::max(1, threads - 1));
    }
    stats.lastFrameItems = list.size();
    return true;
}

int WindowRun::Finish() {
    SDL_GetRendererOutputSize(renderer.get(), &stats.outputWidth, &stats.outputHeight);
    if (options.onGeometryChanged && events) options.onGeometryChanged(events->Geometry());
    if (auto* desktop = dynamic_cast<DesktopDevice*>(&Device::Current())) {
        desktop->rumbleAvailable = nullptr;
        desktop->rumble = nullptr;
        desktop->clipboard = nullptr;
    }
    stats.spritesRasterised = drawer->sprites().rasterisedCount();
    stats.spriteRasterMs = drawer->sprites().rasterMilliseconds();
    stats.textsRendered = drawer->texts().renderedCount();
    stats.textRenderMs = drawer->texts().renderMilliseconds();
    stats.textCacheSize = drawer->texts().size();
    stats.textCacheCapacity = drawer->texts().capacity();
    stats.missingSprites = drawer->missingSpriteCount();
    Summarise(frameMs, stats.frameCpuMeanMs, stats.frameCpuP99Ms, stats.frameCpuMaxMs);
    Summarise(steadyMs, stats.steadyCpuMeanMs, stats.steadyCpuP99Ms, stats.steadyCpuMaxMs);
    stats.steadyFrames = static_cast<int64_t>(steadyMs.size());
    if (stats.frames > 0) {
        stats.presentMeanMs = presentMs / static_cast<double>(stats.frames);
        stats.frameWallMeanMs = wallMs / static_cast<double>(stats.frames);
    }
    stats.residentKb = ResidentKilobytes();
    stats.peakResidentKb = PeakResidentKilobytes();
    const char* statsWanted = SDL_getenv("VELDANE_WINDOW_STATS");
    if (options.printStats || (statsWanted && *statsWanted && *statsWanted != '0'))
        Logging::DebugLog::Info(FormatStats(stats));
    if (options.stats) *options.stats = stats;
    return result;
}

}  // namespace Veldane::Engine::Sdl
