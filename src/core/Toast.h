#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace Veldane::Engine {
class Text;
}

namespace Veldane::Core {

class BaseScene;

// A short line near the bottom of the screen that says what just happened ("Copied to the
// clipboard"), above every popup; it fades away by itself and takes no presses.
class Toast final : public Engine::Component {
public:
    static constexpr float SHOW_SECONDS = 2.2f;
    static constexpr float FADE_SECONDS = 0.4f;
    static constexpr const char* NO_BROWSER = "No web browser could open the page.";

    Toast() { SetReceivesUpdates(false); }

    Engine::Text* label = nullptr;

    static constexpr float LIFT = 260.0f;      // its middle above the bottom edge: clear of the map's bar
    static constexpr float LOW_LIFT = 130.0f;  // below a popup's panel, for a word about one of its buttons

    // Shows `text` on the scene's canvas, its middle `lift` canvas units above the bottom edge; a
    // toast already showing gives way to the new one.
    static Toast* Show(BaseScene& scene, const std::string& text, float lift = LIFT);

    void Start() override;

private:
    Engine::Routine Run();
};

}  // namespace Veldane::Core
