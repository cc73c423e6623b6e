#include <gtest/gtest.h>

#include <string>

#include "engine/Sprites.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SpriteTextures.h"

using namespace Veldane::Engine;

namespace {

const std::string kFixtures = std::string(VELDANE_TEST_ASSETS) + "/../tests/fixtures/sprites";

// A renderer drawing into memory: no window, no video driver.
struct MemoryRenderer {
    Sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32)};
    Sdl::RendererPtr renderer{target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr};
};

}  // namespace

// Where there are no threads (a browser build), the frames themselves work through the preload:
// one sprite rasterised per pump, so no frame stalls, and the set still fills up.
TEST(SpriteTexturesPreload, WithoutWorkersEachPumpRasterisesOneSpriteUntilTheSetIsReady) {
    SpriteCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFile(kFixtures + "/manifest.json", &error)) << error;
    MemoryRenderer memory;
    ASSERT_TRUE(memory.renderer) << SDL_GetError();
    Sdl::SpriteTextures textures(memory.renderer.get(), catalogue);

    textures.StartPreload(1.0f, 0);
    ASSERT_TRUE(textures.preloading());
    int pumps = 0;
    while (textures.preloading() && pumps < 100) {
        textures.PumpPreload(4);
        ++pumps;
        EXPECT_LE(textures.rasterisedCount(), pumps) << "at most one sprite a frame";
    }
    EXPECT_FALSE(textures.preloading()) << "the preload never finished";
    EXPECT_EQ(textures.rasterisedCount(), 4) << "the four good fixture sprites; Broken.svg is skipped";
    EXPECT_EQ(pumps, 5) << "one pump per sprite, Broken included";

    // Everything is now served from the cache: drawing rasterises nothing more.
    for (const char* name : {"Block", "White", "Panel", "Arrow"}) {
        const SpriteInfo* sprite = catalogue.Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_NE(textures.Get(*sprite, 1.0f), nullptr) << name;
    }
    EXPECT_EQ(textures.rasterisedCount(), 4);
}
