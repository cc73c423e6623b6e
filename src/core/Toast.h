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

    // Shows `text` on the scene's canvas; a toast already showing gives way to the new one.
    static Toast* Show(BaseScene& scene, const std::string& text);

    void Start() override;

private:
    Engine::Routine Run();
};

}  // namespace Veldane::Core
