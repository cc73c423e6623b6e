/*
 * Runs the sprite gallery without a window: the real manifest is loaded, the pages are rendered
 * into a list that can be inspected, and taps and drags go in through the world's input queue.
 * Sounds go to a NullAudio that records the names played. The audio system in use is global state,
 * so the fixture swaps its own in and puts the old one back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RenderList.h"
#include "engine/Sprites.h"
#include "engine/World.h"
#include "engine/headless/NullAudio.h"
#include "game/ui/SpriteGallery.h"

namespace {

using namespace Veldane;

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(set.LoadFile(std::string(VELDANE_TEST_ASSETS) + "/Sprites/manifest.json", &error)) << error;
        previous = Engine::AudioSystem::SetCurrent(&audio);
        audio.AddSoundFolder(std::string(VELDANE_BUILD_DIR) + "/generated/Sounds");
        gallery = &world.CreateObject("Gallery").AddComponent<Game::UI::SpriteGallery>();
        gallery->Build(set, 0);
    }
    // The audio member is destroyed after this, so the global pointer must stop referring to it
    // first.
    void TearDown() override { Engine::AudioSystem::SetCurrent(previous); }

    // Renders the world as it stands and keeps only the names of sprite items, so text and other
    // kinds of drawing do not count as a sprite being shown.
    std::vector<std::string> SpritesDrawn() {
        Engine::RenderList list;
        world.Render(list);
        std::vector<std::string> names;
        for (const auto& item : list.all())
            if (item.kind == Engine::RenderKind::Sprite) names.emplace_back(item.sprite);
        return names;
    }

    Engine::SpriteCatalogue set;
    Engine::NullAudio audio;
    Engine::AudioSystem* previous = nullptr;
    Engine::World world;
    Game::UI::SpriteGallery* gallery = nullptr;
};

TEST_F(Gallery, ThePagesTogetherShowEverySprite) {
    std::set<std::string> seen;
    for (int page = 0; page < gallery->pageCount(); ++page) {
        gallery->ScrollToPage(page);
        for (const std::string& n : SpritesDrawn()) seen.insert(n);
    }
    for (const auto& s : set.sprites()) EXPECT_TRUE(seen.count(s.name)) << s.name << " is on no page";
}

TEST_F(Gallery, ATapOnASoundPlaysItAndADragScrolls) {
    gallery->ScrollToPage(gallery->pageCount() - 1);  // the sounds come last
    // Find a sound tile on screen by probing the canvas.
    Engine::Vec2 at{};
    std::string name;
    // Walks down one column in steps of 20 and stops at the first hit. The point is not advanced
    // after a hit, so it still lies on the tile when it is tapped below.
    for (float y = 80.0f; y < 1280.0f && name.empty(); y += 20.0f) {
        at = {100.0f, y};
        name = gallery->SoundAt(at);
    }
    ASSERT_FALSE(name.empty());
    world.input().Queue({Engine::InputEventType::PointerDown, at});
    world.Step();
    world.input().Queue({Engine::InputEventType::PointerUp, at});
    world.Step();
    EXPECT_EQ(gallery->lastPlayed(), name);
    ASSERT_FALSE(audio.PlayedNames().empty());
    EXPECT_EQ(audio.PlayedNames().back(), name);

    const float before = gallery->scroll();
    // The pointer moves 300 down the canvas, from 400 to 700, which must lower the scroll by the
    // same 300.
    world.input().Queue({Engine::InputEventType::PointerDown, {360.0f, 400.0f}});
    world.Step();
    world.input().Queue({Engine::InputEventType::PointerMove, {360.0f, 700.0f}});
    world.Step();
    world.input().Queue({Engine::InputEventType::PointerUp, {360.0f, 700.0f}});
    world.Step();
    EXPECT_FLOAT_EQ(gallery->scroll(), before - 300.0f);
    EXPECT_EQ(audio.PlayedNames().size(), 1u) << "a drag is not a tap";
}

}  // namespace
