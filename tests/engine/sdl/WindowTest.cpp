/*
 * Drives Sdl::RunWindow with real render items, then loads the screenshot it wrote and checks
 * chosen pixels and the run's stats. The WindowRun fixture holds the world, options and stats: a
 * test fills `items` and any special options first, then calls Shoot, which sets the common
 * options, runs the frames and returns the picture. Items are placed on a 720 by 1280 canvas, so
 * at Shoot's default window size canvas positions and screenshot pixels are the same. The
 * background preload test runs the window itself, as its number of frames is not known beforehand,
 * and the last test judges the game's own sprite set by the stats alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/ScratchDir.h"
#include "engine/Sprites.h"
#include "engine/World.h"
#include "engine/sdl/Image.h"
#include "engine/sdl/Window.h"

using namespace Veldane::Engine;
using Veldane::Testing::ScratchDir;

namespace {

// The expected pixels below depend on how these fixtures look: Block is green (0, C0, 0), White is
// plain white, Arrow is red on its left half and blue on its right, and Panel is yellow inside a
// blue border. Broken is listed in the manifest but cannot be drawn. Changing one of these
// pictures means changing the samples too.
const std::string kFixtures = std::string(VELDANE_TEST_ASSETS) + "/../tests/fixtures/sprites";

// Submits a fixed list of items every frame.
struct Items : Component, Drawable {
    // Kept from frame to frame, so filling it once before the run is enough. The order here is the
    // order of submission, which the sorting test mixes up.
    std::vector<RenderItem> items;
    void Submit(RenderList& list) override {
        for (const RenderItem& i : items) list.Add(i);
    }
};

// The position is the middle of the rectangle, not a corner: centre {360, 640} with size {720,
// 1280} covers the whole canvas. Screen y grows downwards. The sorting layer keeps its default, so
// `order` alone decides between rectangles made here.
RenderItem ScreenRect(Vec2 center, Vec2 size, Color color, int order = 0) {
    RenderItem r;
    r.kind = RenderKind::Rect;
    r.space = RenderSpace::Screen;
    r.position = center;
    r.size = size;
    r.color = color;
    r.order = order;
    return r;
}

// The colour is left at its default, which leaves the picture's own colours as they are; a test
// that wants a tint sets `color` afterwards.
RenderItem ScreenSprite(const char* name, Vec2 center, Vec2 size) {
    RenderItem r;
    r.kind = RenderKind::Sprite;
    r.space = RenderSpace::Screen;
    r.sprite = name;
    r.position = center;
    r.size = size;
    return r;
}

// Plain ints, so that differences can go negative and blends such as (0x20 + 255) / 2 can be
// written straight into the braces.
struct Rgb {
    int r, g, b;
};

// Within a small tolerance, for filtering at edges and colour rounding.
::testing::AssertionResult Near(const Sdl::ImageRgba& image, int x, int y, Rgb want, int tolerance = 12) {
    // Each channel is compared on its own and the limit is inclusive: 143 wanted with tolerance 3
    // accepts 140 to 146. Alpha is not looked at.
    const auto p = image.At(x, y);
    if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
        std::abs(p.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // The channels are converted to int so that the message shows numbers; a byte-sized channel
    // would be streamed as a character.
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is " << int(p.r) << "," << int(p.g) << "," << int(p.b)
           << ", wanted " << want.r << "," << want.g << "," << want.b;
}

class WindowRun : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test gets to use
        // `items` while it is still null.
        std::string error;
        ASSERT_TRUE(catalogue.LoadFile(kFixtures + "/manifest.json", &error)) << error;
        items = &world.CreateObject("items").AddComponent<Items>();
    }
    // Runs `frames` frames in a window of `w` x `h` and reads the screenshot back.
    Sdl::ImageRgba Shoot(int w = 720, int h = 1280, int64_t frames = 2) {
        // These assignments replace whatever a test put there, so a test passes the size and frame
        // count as arguments. Options not named here, such as `view` and `textCacheCapacity`, keep
        // what the test set before the call.
        options.width = w;
        options.height = h;
        options.frames = frames;
        options.screenshotPath = dir / "shot.png";
        options.sprites = &catalogue;
        options.background = Color::Hex(0x204060);
        options.stats = &stats;
        options.renderer = GetParam();
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns an image. After a failed run the test still
        // goes on to its pixel checks.
        EXPECT_EQ(Sdl::RunWindow(world, options), 0);
        Sdl::ImageRgba image;
        EXPECT_TRUE(Sdl::LoadImageRgba(options.screenshotPath, image));
        return image;
    }

    ScratchDir dir;
    SpriteCatalogue catalogue;
    World world;
    // Points at the component inside `world`, which owns it; SetUp fills it in for each test.
    Items* items = nullptr;
    Sdl::WindowOptions options;
    Sdl::WindowStats stats;
};

// Has to match the background given in Shoot. The blending tests also write its channels out as
// 0x20, 0x40 and 0x60, so a new colour must be changed there as well.
const Rgb kBackground{0x20, 0x40, 0x60};

}  // namespace

// Every drawing test runs on both renderers the window may pick.
#if defined(__SANITIZE_ADDRESS__)
// The GL driver leaks at exit and unloads itself, so its leaks cannot be told apart from ours.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowRun, ::testing::Values("software"));
#else
// Each string is handed to the window as `options.renderer` and later compared with
// `stats.rendererName`, so it must be the exact name the window reports.
INSTANTIATE_TEST_SUITE_P(Renderers, WindowRun, ::testing::Values("opengl", "software"));
#endif

TEST_P(WindowRun, ScreenshotHasTheWindowSizeAndShowsTheFrame) {
    items->items.push_back(ScreenRect({100, 100}, {50, 50}, Color::Hex(0xFF0000)));
    const Sdl::ImageRgba image = Shoot(360, 640);
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 640);
    EXPECT_EQ(stats.frames, 2);
    EXPECT_EQ(stats.rendererName, GetParam());
    // Half-size window: canvas (100,100) lands at (50,50).
    EXPECT_TRUE(Near(image, 50, 50, {255, 0, 0}));
    // Outside the square, which covers 37.5 to 62.5 in window pixels, so the background colour
    // must show.
    EXPECT_TRUE(Near(image, 200, 300, kBackground));
}

// A white rectangle covers the whole canvas, so black can only come from the bars, which do not
// take the background colour. The canvas runs from about x = 218.75 to 781.25, so the white
// samples at 230 and 770 lie just inside its two sides, and y = 10 and 990 show that it fills the
// height.
TEST_P(WindowRun, LetterboxBarsAreBlackAndTheCanvasIsCentred) {
    items->items.push_back(ScreenRect({360, 640}, {720, 1280}, Color::Hex(0xFFFFFF), -1));
    const Sdl::ImageRgba image = Shoot(1000, 1000, 1);
    ASSERT_EQ(image.width, 1000);
    // Scale 1000/1280: the canvas is 563 wide, from x = 218.
    EXPECT_TRUE(Near(image, 100, 500, {0, 0, 0}, 0));
    EXPECT_TRUE(Near(image, 900, 500, {0, 0, 0}, 0));
    EXPECT_TRUE(Near(image, 230, 10, {255, 255, 255}));
    EXPECT_TRUE(Near(image, 770, 990, {255, 255, 255}));
}

// Two overlapping pairs, one for each sorting rule. At x = 200 the layers are equal and order 5
// covers order 1; at x = 500 layer 1 wins although its order is 0 against 9, so the layer is
// compared before the order.
TEST_P(WindowRun, LaterLayersAndOrdersDrawOnTop) {
    RenderItem top = ScreenRect({200, 200}, {100, 100}, Color::Hex(0x00FF00), 5);
    RenderItem bottom = ScreenRect({200, 200}, {100, 100}, Color::Hex(0xFF0000), 1);
    RenderItem underLayer = ScreenRect({500, 200}, {100, 100}, Color::Hex(0x0000FF), 9);
    RenderItem overLayer = ScreenRect({500, 200}, {100, 100}, Color::Hex(0xFFFFFF), 0);
    overLayer.sortingLayer = 1;
    items->items = {top, bottom, overLayer, underLayer};  // submitted in the wrong order on purpose
    const Sdl::ImageRgba image = Shoot();
    EXPECT_TRUE(Near(image, 200, 200, {0, 255, 0}));
    EXPECT_TRUE(Near(image, 500, 200, {255, 255, 255}));
}

// The red square spans x 200 to 400 and its clip ends at x = 300, so 250 keeps the red and 350
// shows the background. White at half alpha over the background gives about (143, 159, 175); the
// tolerance of 3 leaves room for rounding only.
TEST_P(WindowRun, ClipRectsCutItemsAndHalfAlphaBlends) {
    RenderItem clipped = ScreenRect({300, 300}, {200, 200}, Color::Hex(0xFF0000));
    clipped.clipped = true;
    clipped.clip = {200, 200, 100, 200};  // keeps the left half
    RenderItem glass = ScreenRect({300, 700}, {100, 100}, Color::Hex(0xFFFFFF, 0.5f));
    items->items = {clipped, glass};
    const Sdl::ImageRgba image = Shoot();
    EXPECT_TRUE(Near(image, 250, 300, {255, 0, 0}));
    EXPECT_TRUE(Near(image, 350, 300, kBackground));
    EXPECT_TRUE(Near(image, 300, 700, {(0x20 + 255) / 2, (0x40 + 255) / 2, (0x60 + 255) / 2}, 3));
}

// A view size of 6.4 is half the visible height: 1280 / (2 * 6.4) = 100 pixels per unit. World y
// points up, so (1, 1) lands at x = 360 + 100 and y = 640 - 100, and the block covers 410 to 510
// by 490 to 590. The samples 45 and 55 pixels from its centre fall just inside and just outside
// that edge.
TEST_P(WindowRun, WorldSpriteGoesThroughTheView) {
    RenderItem block;
    block.kind = RenderKind::Sprite;
    block.space = RenderSpace::World;
    block.sprite = "Block";
    block.position = {1, 1};  // one unit right and up of the view's centre
    block.size = {1, 1};
    items->items = {block};
    options.view = [](World&) { return RenderView{{0, 0}, 6.4f}; };  // 100 canvas pixels per unit
    const Sdl::ImageRgba image = Shoot();
    EXPECT_TRUE(Near(image, 460, 540, {0, 0xC0, 0}));
    EXPECT_TRUE(Near(image, 460 - 45, 540 - 45, {0, 0xC0, 0}));
    EXPECT_TRUE(Near(image, 460 - 55, 540, kBackground));
    EXPECT_TRUE(Near(image, 360, 640, kBackground));
}

// The two-unit block covers y 540 to 740 on screen. The clip starts at its lower left corner (-1,
// -1) and is one unit high, so it keeps world y from -1 to 0, which is screen y 640 to 740. Taking
// the clip's y as pointing down would keep the wrong half.
TEST_P(WindowRun, AWorldClipIsInWorldUnitsWithYUp) {
    RenderItem block;
    block.kind = RenderKind::Sprite;
    block.space = RenderSpace::World;
    block.sprite = "Block";
    block.position = {0, 0};
    block.size = {2, 2};
    block.clipped = true;
    block.clip = {-1, -1, 2, 1};  // the lower half, as a piece coming up out of a gap
    items->items = {block};
    options.view = [](World&) { return RenderView{{0, 0}, 6.4f}; };  // 100 canvas pixels per unit
    const Sdl::ImageRgba image = Shoot();
    EXPECT_TRUE(Near(image, 360, 690, {0, 0xC0, 0}));  // half a unit below the centre
    EXPECT_TRUE(Near(image, 360, 590, kBackground));   // half a unit above: cut away
}

// The arrow's two colours tell its directions apart. A scale of -1 in x swaps the halves in place,
// so blue shows at x = 250. Turned by 90 degrees, the 200 by 100 picture covers x 250 to 350 and y
// 500 to 700, with red below the centre at 650 and blue above it at 550.
TEST_P(WindowRun, SpritesAreTintedFlippedAndRotated) {
    RenderItem tinted = ScreenSprite("White", {100, 100}, {100, 100});
    tinted.color = Color::Hex(0x4080FF);
    RenderItem plain = ScreenSprite("Arrow", {300, 100}, {200, 100});
    RenderItem flipped = plain;
    flipped.position = {300, 300};
    flipped.scale = {-1, 1};
    RenderItem turned = plain;
    turned.position = {300, 600};
    turned.rotation = 90;  // counter-clockwise: the left (red) half ends at the bottom
    items->items = {tinted, plain, flipped, turned};
    const Sdl::ImageRgba image = Shoot();
    EXPECT_TRUE(Near(image, 100, 100, {0x40, 0x80, 0xFF}));
    EXPECT_TRUE(Near(image, 250, 100, {255, 0, 0}));
    EXPECT_TRUE(Near(image, 350, 100, {0, 0, 255}));
    EXPECT_TRUE(Near(image, 250, 300, {0, 0, 255}));
    EXPECT_TRUE(Near(image, 350, 300, {255, 0, 0}));
    EXPECT_TRUE(Near(image, 300, 650, {255, 0, 0}));
    EXPECT_TRUE(Near(image, 300, 550, {0, 0, 255}));
}

TEST_P(WindowRun, NineSliceKeepsBordersWhenStretched) {
    RenderItem panel = ScreenSprite("Panel", {360, 400}, {400, 200});
    // All four borders get the same width, so this test does not tell which index belongs to which
    // side.
    for (int i = 0; i < 4; ++i) panel.nineSlice[i] = 20;
    RenderItem stretched = ScreenSprite("Panel", {360, 800}, {400, 200});  // not sliced: borders grow
    items->items = {panel, stretched};
    const Sdl::ImageRgba image = Shoot();
    // Panel spans x 160..560, y 300..500; its border is 20 canvas pixels wide.
    EXPECT_TRUE(Near(image, 165, 305, {0, 0, 255}));
    EXPECT_TRUE(Near(image, 170, 400, {0, 0, 255}));
    // This pair separates the two ways of drawing: 40 pixels in from the left edge is past the
    // sliced panel's 20 pixel border, so it is yellow, while the same column in the stretched
    // panel is still border and blue.
    EXPECT_TRUE(Near(image, 200, 400, {255, 255, 0}));
    EXPECT_TRUE(Near(image, 550, 490, {0, 0, 255}));
    EXPECT_TRUE(Near(image, 360, 400, {255, 255, 0}));
    // The plain one stretches the border to 80 pixels across.
    EXPECT_TRUE(Near(image, 200, 800, {0, 0, 255}));
}

// Half alpha makes both kinds of seam visible. A pixel covered by two pieces blends twice, taking
// red from 143 to about 199, and a pixel missed by both stays at 32; each is far outside the
// tolerance of 4. The slice boundaries fall near x = 180.35 and 540.45 and y = 319.05 and 481.55,
// so the row and the column cross all of them.
TEST_P(WindowRun, AFadingSlicedPanelShowsNoSeamsBetweenItsPieces) {
    // Off whole pixels on purpose: each piece's edges round on their own unless they are snapped.
    RenderItem panel = ScreenSprite("White", {360.4f, 400.3f}, {401.3f, 203.7f});
    for (int i = 0; i < 4; ++i) panel.nineSlice[i] = 20.6f;
    panel.color = Color::Hex(0xFFFFFF, 0.5f);
    items->items = {panel};
    const Sdl::ImageRgba image = Shoot();
    const Rgb half{(0x20 + 255) / 2, (0x40 + 255) / 2, (0x60 + 255) / 2};
    // Across every piece boundary along one row and one column inside the panel.
    for (int x = 165; x <= 555; ++x) EXPECT_TRUE(Near(image, x, 400, half, 4)) << x;
    for (int y = 305; y <= 495; ++y) EXPECT_TRUE(Near(image, 360, y, half, 4)) << y;
}

TEST_P(WindowRun, TextIsDrawnAndTintedAndMissingSpritesAreSkipped) {
    RenderItem label;
    label.kind = RenderKind::Text;
    label.space = RenderSpace::Screen;
    label.text = "MMMM";
    label.fontSize = 80;
    label.position = {360, 200};
    label.size = {600, 100};
    label.color = Color::Hex(0xFF8000);
    items->items = {label, ScreenSprite("NoSuchSprite", {360, 600}, {100, 100}),
                    ScreenSprite("Broken", {360, 800}, {100, 100})};
    const Sdl::ImageRgba image = Shoot();
    int tinted = 0;
    // Counting over the label's whole area avoids relying on where single glyph pixels fall. The
    // limits accept colours close to (255, 128, 0), so the background and the softened glyph edges
    // are mostly left out.
    for (int y = 150; y < 250; ++y)
        for (int x = 160; x < 560; ++x) {
            const auto p = image.At(x, y);
            tinted += p.r > 240 && p.g > 110 && p.g < 145 && p.b < 20 ? 1 : 0;
        }
    EXPECT_GT(tinted, 2000) << "glyph pixels in the text colour";
    EXPECT_TRUE(Near(image, 360, 600, kBackground));
    EXPECT_TRUE(Near(image, 360, 800, kBackground));
    // One, although two sprites that cannot be drawn are submitted in each of two frames: the
    // figure is not a tally of failed draws.
    EXPECT_EQ(stats.missingSprites, 1);
}

// A score label that changes every frame, and a steady title.
struct CountingLabels : Component, Drawable {
    // A member, so that the text still exists after Submit returns; the next frame overwrites it.
    std::string score;
    void Submit(RenderList& list) override {
        // The frame count makes each frame's text new to the cache, which forces a fresh rendering
        // every time.
        score = "Score " + std::to_string(world().time().frameCount * 10);
        RenderItem item;
        item.kind = RenderKind::Text;
        item.space = RenderSpace::Screen;
        item.position = {360, 100};
        item.size = {700, 60};
        item.fontSize = 40;
        item.text = score;
        list.Add(item);
        item.text = "Level 1";
        item.position = {360, 1000};
        list.Add(item);
    }
};

// Forty frames give forty different scores and one title, hence 41 renderings through a cache of
// 8. The title is used in every frame, so it must outlast the older scores; if it were dropped and
// drawn again, the count would go past 41.
TEST_P(WindowRun, TheTextCacheStaysWithinItsBound) {
    world.CreateObject("labels").AddComponent<CountingLabels>();
    options.textCacheCapacity = 8;
    const Sdl::ImageRgba image = Shoot(720, 1280, 40);
    EXPECT_EQ(stats.textCacheCapacity, 8u);
    EXPECT_LE(stats.textCacheSize, 8u);
    EXPECT_EQ(stats.textsRendered, 41) << "each score once, the title once: it stays cached";
    int lit = 0;
    for (int y = 980; y < 1020; ++y)
        for (int x = 280; x < 440; ++x) lit += image.At(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 300) << "the title still shows after 40 evictions";
}

TEST_P(WindowRun, TheSetIsRasterisedBehindTheGameWithoutDrawingAnySpriteTwice) {
    items->items = {ScreenSprite("Block", {100, 100}, {100, 100})};
    options.preloadSprites = Sdl::WindowOptions::Preload::AfterFirstFrame;
    // Runs until the background work has finished, however long a loaded machine takes, and
    // shoots that frame; the device's quit ends the run.
    RecordingDevice device;
    // RunWindow finds the device through this global, so the recording one is set before the run.
    // It is put back before the first ASSERT, which may leave the test early and would otherwise
    // leave the global pointing at a destroyed local.
    Device* previous = Device::SetCurrent(&device);
    const std::string shot = dir / "preloaded.png";
    const auto start = std::chrono::steady_clock::now();
    bool finished = false;
    options.width = 360;
    options.height = 640;
    options.sprites = &catalogue;
    options.background = Color::Hex(0x204060);
    options.stats = &stats;
    options.renderer = GetParam();
    options.screenshotRequest = [&](World&) -> std::string {
        // The preload starts after the first frame, so `preloading` being false before then does
        // not mean that the work is done. `finished` lets the shot be asked for only once.
        if (stats.frames > 1 && !stats.preloading && !finished) {
            finished = true;
            device.Quit();
            return shot;
        }
        // Past the limit the run is ended without a shot. `finished` stays false, and the ASSERT
        // after the run reports it.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) device.Quit();
        return "";
    };
    EXPECT_EQ(Sdl::RunWindow(world, options), 0);
    Device::SetCurrent(previous);
    ASSERT_TRUE(finished) << "the background rasterisation did not finish within 120 s";
    // A fifth rasterisation would mean that the preload had repeated Block, which the first frame
    // already needed.
    EXPECT_EQ(stats.spritesRasterised, 4) << "Block when first drawn, the other three good ones behind it";
    Sdl::ImageRgba image;
    ASSERT_TRUE(Sdl::LoadImageRgba(shot, image));
    EXPECT_TRUE(Near(image, 50, 50, {0, 0xC0, 0}));
}

// The world is empty, so nothing is rasterised on account of being drawn and the count comes from
// the preload alone. It must equal the size of the catalogue: a single game sprite that fails to
// rasterise makes it fall short.
TEST(WindowSpriteSet, EveryGameSpriteRasterisesAtTheWindowScale) {
    SpriteCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFile(std::string(VELDANE_TEST_ASSETS) + "/Sprites/manifest.json", &error))
        << error;
    World world;
    Sdl::WindowStats stats;
    Sdl::WindowOptions options;
    options.frames = 1;
    options.sprites = &catalogue;
    options.preloadSprites = Sdl::WindowOptions::Preload::BeforeFirstFrame;
    options.stats = &stats;
#if defined(__SANITIZE_ADDRESS__)
    options.renderer = "software";  // the GL driver's own leaks, as above
#endif
    ASSERT_EQ(Sdl::RunWindow(world, options), 0);
    EXPECT_EQ(stats.spritesRasterised, static_cast<int>(catalogue.sprites().size()));
    ::testing::Test::RecordProperty("rasterMs", std::to_string(stats.spriteRasterMs));
}
