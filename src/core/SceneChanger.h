#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
class RectTransform;
class CanvasGroup;
}  // namespace Veldane::Engine

namespace Veldane::Core {

class ListenerHelper;

// The full-screen wave between scenes. `cut` is the wave's threshold: 1.1 shows none of it, 0
// covers the screen. Fading in, the wave rises over the screen and the logo appears; fading out,
// the wave drains away and the logo goes. When both have stopped the listener runs once.
class SceneChanger : public Engine::Component {
public:
    static constexpr float CUT_HIDDEN = 1.1f;

    bool isFadeIn = true;
    ListenerHelper* listenerHelper = nullptr;  // on the same object
    Engine::CanvasGroup* logoImage = nullptr;  // the logo's opacity
    float logoStartFadeInTime = 0.4f;
    float transitionFadeSpeed = 2.2f;  // cut per second
    float logoFadeSpeed = 3.0f;        // opacity per second

    float setAlphaCut = 0.0f;  // the wave's "_Cut"
    float setAlphaLogo = 0.0f;
    bool isFadingTransition = false;
    bool isFadingLogo = false;
    bool isExecuteEvent = false;
    Engine::Color logoColor{};

    // The wave's pieces that follow `cut` (non-owning; children of this object).
    Engine::RectTransform* waveFill = nullptr;
    Engine::RectTransform* waveCrest = nullptr;

    // How much of the screen the wave covers for a cut value: 0 none, 1 all.
    static float Coverage(float cut);

    // The wave itself, shared with the other waves of the game: a crest riding on a fill, both
    // stretched across the bottom of `root` and drawn without taking presses.
    struct WavePieces {
        Engine::RectTransform* fill = nullptr;
        Engine::RectTransform* crest = nullptr;
    };
    static WavePieces MakeWave(Engine::World& world, Engine::GameObject& root);
    // Raises the wave to cover `coverage` (0 none, 1 all) of `root`'s height (at least the canvas).
    static void PlaceWave(const WavePieces& wave, const Engine::GameObject& root, float coverage);

    void Awake() override;
    void Update() override;

    // "Wave/SceneChange": the wave rising before a scene change.
    static void RegisterTemplate(Engine::World& world);
    // The wave draining away over a freshly loaded scene; it removes itself when done.
    static Engine::GameObject& CreateReveal(Engine::World& world, Engine::GameObject& canvas);

private:
    static Engine::GameObject& Build(Engine::World& world, Engine::GameObject* parent, bool fadeIn);
    void ApplyLook();
    float logoDelayLeft = 0.0f;
};

}  // namespace Veldane::Core
