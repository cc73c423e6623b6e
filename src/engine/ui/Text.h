#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace Veldane::Engine {

// A line of text laid out in its rectangle: the render item's box is the rectangle (position =
// its centre, size = its size in screen pixels), `alignment` places the line across it and it is
// centred vertically. `fontSize` is the line height in canvas units.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32.0f;
    TextAlign alignment = TextAlign::Center;
    bool outline = false;

    void Populate(RenderList& list, const UiDrawContext& context) override;
};

}  // namespace Veldane::Engine
