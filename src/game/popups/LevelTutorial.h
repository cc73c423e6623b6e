#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/popups/TutorialFocus.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Popups {

// The lesson of a level that brings something new ("Popups/Tutorial/Tutorial" + the level id): one
// sentence and what to show of the board. The tutorial popup it is placed in reads it and lays
// out the dimmed board, the hand and the sentence.
class LevelTutorial final : public Engine::Component {
public:
    static constexpr const char* TEMPLATE_PREFIX = "Popups/Tutorial/Tutorial";

    LevelTutorial() { SetReceivesUpdates(false); }

    std::string sentence;
    TutorialAsk ask;

    // The lessons of the shipped levels, one template each.
    static void RegisterTemplates(Engine::World& world);
    // The level ids that have a lesson, ascending.
    static const std::vector<int>& Levels();
};

}  // namespace Veldane::Game::Popups
