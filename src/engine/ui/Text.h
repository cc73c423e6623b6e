#pragma once
#include <string>

#include "engine/TextMetrics.h"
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
    // A line wider than its box is drawn smaller to fit it. Off, it is drawn at its size, for a
    // text that shortens itself instead (TextTruncExt).
    bool shrinkToFit = true;

    void Populate(RenderList& list, const UiDrawContext& context) override;

    // The font's pixel size as drawn now (canvas scale and the element's own scale included).
    int PixelSize() const;
    // The text's size at that pixel size before any shrinking, in screen pixels.
    Vec2 NaturalPixels(const TextMetrics& metrics = TextMetrics::Current()) const;
    // Where the text lands on screen, as the window draws it: shrunk to its box's width when it
    // is wider and shrinks, placed across the box by `alignment`, centred on it vertically.
    // Exact when not rotated; empty without a rectangle.
    RectF DrawnScreenRect(const TextMetrics& metrics = TextMetrics::Current()) const;
};

}  // namespace Veldane::Engine
