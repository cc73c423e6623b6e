#pragma once
#include <string>

#include "engine/Component.h"

namespace Veldane::Core {

// Lets a button change scene: behind the wave of the nearest scene above it, or at once.
class SceneTransition : public Engine::Component {
public:
    SceneTransition() { SetReceivesUpdates(false); }

    std::string scene;

    // The wave of the scene controller above this object (or the scene's own), then `scene`.
    void PerformTransition();
    void LoadLevel();
};

}  // namespace Veldane::Core
