#include <gtest/gtest.h>

#include <sstream>

#include "core/AccessibilitySettings.h"
#include "core/ProtectedSettingsStore.h"
#include "engine/Accessibility.h"
#include "engine/ScratchDir.h"
#include "engine/SettingsStore.h"
#include "sim/SimPlay.h"

namespace {

using namespace Veldane;

// A profile in `dir` with every drawing choice on, or all off.
void WriteChoices(const std::string& dir, bool on) {
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::Open(dir);
    Core::ProtectedSettingsStore::Attach(store.get());
    for (Core::AccessibilitySettings::Option o : Core::AccessibilitySettings::ALL)
        Core::ProtectedSettingsStore::SetInt(Core::AccessibilitySettings::Key(o), on ? 1 : 0);
    Core::ProtectedSettingsStore::Save();
    Core::ProtectedSettingsStore::Attach(nullptr);
}

// What is drawn never decides what happens: shakes, waves, flights and flashes shown or not, large
// text and outlines or not, the same seed plays to the same board, frame for frame.
TEST(AccessibilityPlay, EveryDrawingChoiceLeavesThePlayExactlyAsItWas) {
    for (int level : {3, 8, 14}) {
        std::string traces[2], dumps[2];
        for (int on = 0; on < 2; ++on) {
            Testing::ScratchDir dir;
            WriteChoices(dir.Path(), on == 1);
            Game::Common::SimPlayOptions options;
            options.run.levelNumber = level;
            options.run.seed = 11;
            options.dataDir = dir.Path();
            options.bot = Game::Common::SimBotKind::Greedy;
            std::ostringstream trace;
            const Game::Common::SimPlayResult result = Game::Common::RunSimPlay(options, &trace, true);
            ASSERT_EQ(result.exitCode, 0) << result.error;
            EXPECT_EQ(Engine::Accessibility::reducedMotion, on == 1) << "the profile's choice was drawn with";
            EXPECT_EQ(Engine::Accessibility::highContrast, on == 1);
            traces[on] = trace.str();
            dumps[on] = result.dump;
        }
        EXPECT_FALSE(traces[0].empty());
        EXPECT_EQ(traces[0], traces[1]) << "level " << level;
        EXPECT_EQ(dumps[0], dumps[1]) << "level " << level;
    }
    Engine::Accessibility::reducedMotion = Engine::Accessibility::reducedFlashes = false;
    Engine::Accessibility::largeText = Engine::Accessibility::highContrast = false;
}

}  // namespace
