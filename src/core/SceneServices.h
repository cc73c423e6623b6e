#pragma once

namespace Veldane::Engine {
class World;
}

namespace Veldane::Core {

// The single-instance services every scene relies on (resource manager, advertising) and the
// framework's own templates (the wave, the spinner). A scene builder calls Ensure first, so a
// scene works whichever scene the game starts in.
class SceneServices {
public:
    static void Ensure(Engine::World& world);
};

}  // namespace Veldane::Core
