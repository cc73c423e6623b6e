#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/RenderList.h"
#include "engine/Tween.h"

namespace Veldane::Engine {

// Draws one named sprite at its object's world transform, in world units.
class SpriteRenderer : public Component, public Drawable, public Colorable {
public:
    SpriteRenderer() { SetReceivesUpdates(false); }

    std::string sprite;      // sprite name; empty draws nothing
    Vec2 size{1.0f, 1.0f};   // world units before the transform's scale
    Color color{};
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Drawn with a dark outline behind it when the player asks for high contrast (jewels).
    bool contrastOutline = false;
    bool clipped = false;  // drawn only inside `clip`, in world units (x, y the bottom-left corner)
    RectF clip{};

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void Submit(RenderList& list) override;
};

// Draws a line of text in world units (floating scores, labels on the board).
class TextRenderer : public Component, public Drawable, public Colorable {
public:
    TextRenderer() { SetReceivesUpdates(false); }

    std::string text;
    float fontSize = 0.4f;  // world units of line height
    Color color{};
    bool outline = true;
    TextAlign align = TextAlign::Center;
    int sortingLayer = 0;
    int sortingOrder = 0;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void Submit(RenderList& list) override;
};

}  // namespace Veldane::Engine
