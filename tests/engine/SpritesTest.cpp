/*
 * Checks how a SpriteCatalogue reads a JSON manifest, looks sprites up by name and resolves their
 * files. Two tests feed it text with good or broken entries, one loads the game's real manifest
 * from the test assets, and one swaps the catalogue that Current returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ScratchDir.h"
#include "engine/Sprites.h"

using namespace Veldane::Engine;

TEST(SpriteCatalogue, ReadsSizesAndBordersAndLeavesOutBadEntries) {
    const char* manifest = R"({
        "Panel": {"file": "ui/Panel.svg", "size": [200, 120], "nineSlice": [24, 20, 24, 30], "group": "ui"},
        "BlueJewel": {"file": "BlueJewel.svg", "size": [80, 80], "group": "jewels"},
        "NoFile": {"size": [80, 80]},
        "BadSize": {"file": "a.svg", "size": [80]},
        "Negative": {"file": "a.svg", "size": [80, -1]},
        "Escapes": {"file": "../secret.svg", "size": [8, 8]},
        "WideBorders": {"file": "a.svg", "size": [40, 40], "nineSlice": [30, 0, 30, 0]},
        "NotObject": 7
    })";
    SpriteCatalogue catalogue;
    std::string error;
    // Bad entries make the load report false, yet the good ones are kept: two of the eight
    // survive. "WideBorders" fails because its side borders of 30 + 30 exceed the width of 40.
    EXPECT_FALSE(catalogue.LoadJson(manifest, "/art", "manifest.json", &error));
    EXPECT_NE(error.find("manifest.json"), std::string::npos) << error;
    ASSERT_EQ(catalogue.sprites().size(), 2u);

    const SpriteInfo* panel = catalogue.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size, Vec2(200, 120));
    EXPECT_TRUE(panel->sliced());
    EXPECT_EQ(panel->nineSlice.bottom, 30);
    EXPECT_EQ(panel->group, "ui");
    EXPECT_EQ(catalogue.PathOf(*panel), "/art/ui/Panel.svg");

    const SpriteInfo* jewel = catalogue.Find("BlueJewel");
    ASSERT_NE(jewel, nullptr);
    EXPECT_FALSE(jewel->sliced());
    // The last two names are lookups that must miss: an empty one, and "Blue", which is only the
    // beginning of "BlueJewel".
    for (const char* gone :
         {"NoFile", "BadSize", "Negative", "Escapes", "WideBorders", "NotObject", "", "Blue"})
        EXPECT_EQ(catalogue.Find(gone), nullptr) << gone;
}

TEST(SpriteCatalogue, RefusesADocumentThatIsNotAnObject) {
    SpriteCatalogue catalogue;
    std::string error;
    EXPECT_FALSE(catalogue.LoadJson("[1, 2", "/art", "broken.json", &error));
    EXPECT_NE(error.find("broken.json"), std::string::npos);
    EXPECT_TRUE(catalogue.empty());
    EXPECT_FALSE(catalogue.LoadFile("/no/such/manifest.json", &error));
}

TEST(SpriteCatalogue, TheGameSpriteSetIsCompleteAndEveryFileExists) {
    SpriteCatalogue catalogue;
    std::string error;
    ASSERT_TRUE(catalogue.LoadFile(std::string(VELDANE_TEST_ASSETS) + "/Sprites/manifest.json", &error))
        << error;
    EXPECT_GT(catalogue.sprites().size(), 50u);
    for (const SpriteInfo& s : catalogue.sprites())
        EXPECT_TRUE(std::filesystem::is_regular_file(catalogue.PathOf(s))) << s.name;
}

TEST(SpriteCatalogue, CurrentCanBeReplacedForTests) {
    SpriteCatalogue mine;
    ASSERT_TRUE(mine.LoadJson(R"({"Only": {"file": "o.svg", "size": [10, 20]}})", "/x", "test", nullptr));
    const SpriteCatalogue* previous = SpriteCatalogue::SetCurrent(&mine);
    EXPECT_EQ(&SpriteCatalogue::Current(), &mine);
    EXPECT_EQ(SpriteCatalogue::Current().Find("Only")->size, Vec2(10, 20));
    // Must happen before `mine` goes out of scope, or Current would refer to a destroyed
    // catalogue.
    SpriteCatalogue::SetCurrent(previous);
    EXPECT_NE(&SpriteCatalogue::Current(), &mine);
}
