/*
 * Looks up resource files by extensionless path in temporary folders, covering which extension and
 * which root win, which paths are refused and how the asset root is found. The search roots are
 * shared by the whole program, so the fixture swaps them out before each test and restores them
 * afterwards. Failed lookups return no value and explain themselves through an optional error
 * string, whose text is checked as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ScratchDir.h"

using Veldane::Engine::Resources;
using Veldane::Testing::ScratchDir;

namespace {

// Points the resources at scratch folders for one test and puts the old roots back after.
class ResourcesTest : public ::testing::Test {
protected:
    // The old roots must be saved before they are cleared, or TearDown would have nothing to
    // restore.
    void SetUp() override {
        savedRoots = Resources::SearchRoots();
        Resources::ClearSearchRoots();
        Resources::SetAssetRoot(assets.Path());
    }
    void TearDown() override {
        Resources::ClearSearchRoots();
        // The first saved root returns as the asset root and the others follow in their old order,
        // because an earlier root wins over a later one.
        Resources::SetAssetRoot(savedRoots.front());
        for (size_t i = 1; i < savedRoots.size(); ++i) Resources::AddSearchRoot(savedRoots[i]);
    }

    ScratchDir assets;
    ScratchDir generated;
    std::vector<std::string> savedRoots;
};

}  // namespace

TEST_F(ResourcesTest, ReadTextTriesBarePathThenJsonThenTxt) {
    assets.Write("Levels/3.json", R"({"level":3})");
    assets.Write("Data/GamePlayConstants.txt", "speed=2");
    assets.Write("game_configuration", "bare");
    // Both files answer to the same name; this one is there to lose.
    assets.Write("game_configuration.json", "json loses to the bare file");
    assets.Write("Data/Empty.json", "");

    std::string error;
    EXPECT_EQ(Resources::ReadText("Levels/3", &error).value_or("?"), R"({"level":3})") << error;
    EXPECT_EQ(Resources::ReadText("Data/GamePlayConstants", &error).value_or("?"), "speed=2") << error;
    EXPECT_EQ(Resources::ReadText("game_configuration", &error).value_or("?"), "bare") << error;
    // An empty file is a successful read. The "?" fallback tells it apart from a failure, which
    // would otherwise look just as empty.
    EXPECT_EQ(Resources::ReadText("Data/Empty", &error).value_or("?"), "") << error;

    EXPECT_FALSE(Resources::ReadText("Levels/4", &error));
    // The message must name both the resource asked for and the folder searched.
    EXPECT_NE(error.find("Levels/4"), std::string::npos) << error;
    EXPECT_NE(error.find(assets.Path()), std::string::npos) << error;
    // A folder is not a resource.
    EXPECT_FALSE(Resources::ReadText("Levels", &error));
}

TEST_F(ResourcesTest, ResolvePathUsesTheGivenExtensionsAndExtraRoots) {
    assets.Write("Sprites/jewel_red.svg", "<svg/>");
    assets.Write("Sounds/swap.wav", "primary");
    generated.Write("Sounds/swap.wav", "generated");
    generated.Write("Sounds/match.wav", "generated match");
    Resources::AddSearchRoot(generated.Path());
    Resources::AddSearchRoot(generated.Path());  // added once only
    EXPECT_EQ(Resources::SearchRoots().size(), 2u);

    std::string error;
    EXPECT_EQ(Resources::ResolvePath("Sprites/jewel_red", {".png", ".svg"}, &error).value_or("?"),
              assets / "Sprites/jewel_red.svg")
        << error;
    // Both roots have this file, and the asset root is searched before the added one. The next
    // lookup finds its file only in the added root.
    EXPECT_EQ(Resources::ResolvePath("Sounds/swap", {".wav"}, &error).value_or("?"),
              assets / "Sounds/swap.wav");
    EXPECT_EQ(Resources::ResolvePath("Sounds/match", {".wav"}, &error).value_or("?"),
              generated / "Sounds/match.wav");
    EXPECT_TRUE(Resources::Exists("Sounds/match", {".wav"}));
    EXPECT_FALSE(Resources::Exists("Sounds/match"));  // the text extensions do not include .wav
    // The file exists as .svg, but only the extensions passed in are tried.
    EXPECT_FALSE(Resources::ResolvePath("Sprites/jewel_red", {".png"}, &error));
    EXPECT_NE(error.find(".png"), std::string::npos) << error;
    EXPECT_NE(error.find(generated.Path()), std::string::npos) << error;
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithAReason) {
    // A file outside the asset root that an escaping path would reach.
    assets.Write("inner/ok.txt", "fine");
    struct Case {
        std::string path;
        bool accepted;
        const char* reason;
    };
    // A ".." segment is refused even where the path would stay inside the root, as in "inner/..",
    // while dots within a name such as "c..d" are fine. The last row passes its length, 8 + 1 + 4
    // = 13, because a plain C string would end at the NUL and become the valid "inner/ok".
    const Case cases[] = {
        {"inner/ok", true, ""},
        {"Levels/10", true, ""},
        {"a.b/c..d", true, ""},
        {"", false, "empty"},
        {"/etc/passwd", false, "absolute"},
        {"../secret", false, ".."},
        {"inner/../../secret", false, ".."},
        {"inner/..", false, ".."},
        {"inner\\ok", false, "backslash"},
        {"inner//ok", false, "empty segment"},
        {"inner/", false, "empty segment"},
        {"./inner/ok", false, "'.'"},
        {std::string("inner/ok\0.txt", 13), false, "NUL"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Resources::CheckPath(c.path, &error), c.accepted) << c.path;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
            // The reading calls must refuse the path too, not just CheckPath.
            EXPECT_FALSE(Resources::ReadText(c.path, &error)) << c.path;
            EXPECT_FALSE(Resources::Exists(c.path)) << c.path;
        }
    }
    // The error pointer may be null when the caller needs no reason.
    EXPECT_EQ(Resources::ReadText("inner/ok", nullptr).value_or("?"), "fine");
}

TEST(ResourcesDiscovery, EnvironmentWinsThenTheFolderBesideTheProgram) {
    const char* old = std::getenv("VELDANE_ASSETS");
    // The value is copied because setenv below may invalidate the pointer that getenv returned.
    // From then on, old only tells whether the variable was set.
    const std::string saved = old ? old : "";
    ScratchDir dir;
    setenv("VELDANE_ASSETS", dir.Path().c_str(), 1);
    EXPECT_EQ(Resources::DiscoverAssetRoot(), dir.Path());
    // The test program is not installed: without the variable the build tree's link beside it
    // leads to the source assets.
    unsetenv("VELDANE_ASSETS");
    // Both sides are made canonical because one goes through a link, so the plain strings could
    // differ for the same folder.
    EXPECT_EQ(std::filesystem::weakly_canonical(Resources::DiscoverAssetRoot()),
              std::filesystem::weakly_canonical(VELDANE_TEST_ASSETS));
    // EXPECT checks do not leave the test, so this runs even after a failure. If the variable was
    // unset at the start, the unsetenv above has already restored that.
    if (old) setenv("VELDANE_ASSETS", saved.c_str(), 1);
}
