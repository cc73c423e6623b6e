// The map at rest, drawn by the software renderer only where it changed, shows frame after frame
// exactly what drawing it whole shows.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "define/SceneNames.h"
#include "engine/ui/Camera.h"
#include "engine/DrawnFrame.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Sprites.h"
#include "engine/World.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlRenderer.h"
#include "game/common/profile/Loader.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"

using namespace Veldane;

namespace {

constexpr int kWidth = 360;  // half the canvas, as a small window shows it
constexpr int kHeight = 640;

// A software renderer drawing into its own picture, as the window's does into the window's.
struct Picture {
    Picture() {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
        if (surface) renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    }
    void Finish() { SDL_RenderPresent(renderer.get()); }
    const Uint8* Pixel(int x, int y) const {
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    Engine::Sdl::SurfacePtr surface;
    Engine::Sdl::RendererPtr renderer;
};

Engine::RenderView CameraView() {
    Engine::RenderView view;
    if (const Engine::Camera* camera = Engine::Camera::main()) {
        view.center = camera->transform().position();
        view.orthographicSize = camera->orthographicSize;
    }
    return view;
}

class DrawnInParts : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (TTF_Init() != 0) GTEST_SKIP() << "no font library: " << TTF_GetError();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as the window draws
        ttf = true;
        std::string error;
        ASSERT_TRUE(catalogue.LoadFile(std::string(VELDANE_TEST_ASSETS) + "/Sprites/manifest.json", &error))
            << error;
    }
    void TearDown() override {
        SceneTest::TearDown();
        if (ttf) TTF_Quit();
    }
    // What drawing in parts did over a run of frames.
    struct Parts {
        int frames = 0, partial = 0, still = 0;
        long long damaged = 0;  // pixels drawn again in partial frames, together
    };
    // Steps the world `frames` times, drawing every frame both in parts and whole, and fails at
    // the first frame whose pictures differ.
    Parts Compare(int frames) {
        Parts out;
        Picture parts, whole;
        EXPECT_TRUE(parts.renderer && whole.renderer) << SDL_GetError();
        if (!parts.renderer || !whole.renderer) return out;
        const std::string fontDir = "/usr/share/fonts/truetype/dejavu";  // the game's font, as installed
        Engine::Sdl::SdlRenderer inParts(parts.renderer.get(), catalogue, fontDir, kBackground);
        Engine::Sdl::SdlRenderer inWhole(whole.renderer.get(), catalogue, fontDir, kBackground);
        Engine::DrawnFrame drawn;
        Engine::RenderList list;
        std::vector<size_t> changed;
        for (int frame = 0; frame < frames; ++frame, ++out.frames) {
            Step();
            Engine::CollectFrame(*world, list);
            const Engine::RenderView view = CameraView();
            const Engine::DrawnFrame::Change change = drawn.Compare(list, view, changed);
            if (change == Engine::DrawnFrame::Change::None) {
                ++out.still;
            } else {
                std::vector<SDL_Rect> areas;
                if (change == Engine::DrawnFrame::Change::Some)
                    areas = inParts.Damage(list, drawn.remembered(), changed, view);
                if (areas.empty()) {
                    inParts.Draw(list, view);
                } else {
                    ++out.partial;
                    for (const SDL_Rect& r : areas) out.damaged += static_cast<long long>(r.w) * r.h;
                    inParts.DrawAreas(list, view, areas);
                }
                parts.Finish();
                drawn.Remember(list, view);
            }
            inWhole.Draw(list, view);
            whole.Finish();
            // Pixel for pixel, within a step of colour rounding.
            int off = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const Uint8* a = parts.Pixel(x, y);
                    const Uint8* b = whole.Pixel(x, y);
                    if (std::abs(a[0] - b[0]) > 2 || std::abs(a[1] - b[1]) > 2 || std::abs(a[2] - b[2]) > 2) {
                        if (off++ == 0) firstX = x, firstY = y;
                    }
                }
            EXPECT_EQ(off, 0) << "frame " << frame << ": " << off << " pixels differ, the first at " << firstX
                              << "," << firstY;
            if (off) break;
        }
        return out;
    }

    static constexpr Engine::Color kBackground = Engine::Color{0.043f, 0.165f, 0.247f, 1.0f};
    Engine::SpriteCatalogue catalogue;
    bool ttf = false;
};

}  // namespace

TEST_F(DrawnInParts, TheMapAtRestDrawnWhereItChangedMatchesTheWholeDrawing) {
    Core::ProtectedSettingsStore::SetInt("GiftDay", 3151030);  // no gift today: the map at rest
    Core::ProtectedSettingsStore::SetInt("GiftYear", 2024);
    Game::Scenes::RegisterGameScenes(*world);
    world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(2.0f);  // arrived and settled
    ASSERT_TRUE(OpenPopupKeys().empty());
    const Parts run = Compare(90);
    // The wheel, the ship and the pulsing Play move all the time, but over a small part of it.
    EXPECT_GT(run.partial, 60) << run.still << " frames unchanged";
    EXPECT_LT(run.damaged / std::max(1, run.partial), kWidth * kHeight / 4) << "pixels drawn again a frame";
}
