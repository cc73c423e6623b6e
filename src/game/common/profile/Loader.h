#pragma once
#include <string>

#include "engine/Component.h"

namespace Veldane::Game::Common {

// In every scene: makes sure the logging host and the persistent manager exist before the scene's
// controllers first run, and records the build version.
class Loader : public Engine::Component {
public:
    Loader() { SetReceivesUpdates(false); }
    void Awake() override;

    // The text stored under "buildVersion": the app version followed by the play constants' code.
    static std::string BuildVersionText();
};

}  // namespace Veldane::Game::Common
