#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace Veldane::Presentation {

// Sets the text of a label it points at (a popup's message line).
class TextSetter : public Engine::Component {
public:
    TextSetter() { SetReceivesUpdates(false); }

    Engine::Text* text = nullptr;  // non-owning; on the same popup

    void SetText(const std::string& value) {
        if (text) text->text = value;
    }
};

}  // namespace Veldane::Presentation
