#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace Veldane::Presentation {

// Shows one of two sprites on an image (a switch that is on or off).
class SpriteSwapper : public Engine::Component {
public:
    SpriteSwapper() { SetReceivesUpdates(false); }

    std::string enabledSprite;
    std::string disabledSprite;
    Engine::Image* image = nullptr;  // non-owning; the image on this object when null

    void SwapSprite() {
        if (Engine::Image* target = Target()) SetEnabled(target->sprite != enabledSprite);
    }
    void SetEnabled(bool spriteEnabled) {
        if (Engine::Image* target = Target()) target->sprite = spriteEnabled ? enabledSprite : disabledSprite;
    }
    bool isShowingEnabled() const {
        const Engine::Image* target = image ? image : gameObject().GetComponent<Engine::Image>();
        return target && target->sprite == enabledSprite;
    }

private:
    Engine::Image* Target() { return image ? image : gameObject().GetComponent<Engine::Image>(); }
};

}  // namespace Veldane::Presentation
