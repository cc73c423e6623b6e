#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Veldane::Engine {

enum class RenderSpace : uint8_t { World, Screen };
enum class RenderKind : uint8_t { Sprite, Text, Rect };
enum class TextAlign : uint8_t { Left, Center, Right };

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    bool operator==(const RectF&) const = default;
};

// One thing to draw this frame. Strings are views into the submitting component's own storage,
// valid until the next frame, so building the list allocates nothing once it has grown.
struct RenderItem {
    RenderKind kind = RenderKind::Sprite;
    RenderSpace space = RenderSpace::World;
    int sortingLayer = 0;
    int order = 0;
    uint32_t sequence = 0;  // submission order, the last tie-breaker
    Vec2 position{};        // centre, in world units (World) or canvas pixels (Screen)
    Vec2 size{1, 1};        // before scale
    Vec2 scale{1, 1};
    float rotation = 0;     // degrees, counter-clockwise
    Color color{};
    std::string_view sprite;
    std::string_view text;
    float fontSize = 24;
    TextAlign align = TextAlign::Center;
    bool shrinkToFit = true;  // a text wider than its box is drawn smaller to fit it
    bool outline = false;
    bool bold = false;  // the bold face of the font
    float nineSlice[4] = {0, 0, 0, 0};  // left, top, right, bottom borders in sprite pixels; all 0 = none
    // Only what lies inside `clip` is drawn: canvas pixels for Screen items (x, y the top-left
    // corner), world units for World items (x, y the bottom-left corner).
    bool clipped = false;
    RectF clip{};
};

class RenderList {
public:
    void Clear() {
        items.clear();
        nextSequence = 0;
    }
    RenderItem& Add(const RenderItem& item) {
        items.push_back(item);
        items.back().sequence = nextSequence++;
        return items.back();
    }
    // Sorts into drawing order: world before screen, then sorting layer, order, submission.
    void Sort();
    const std::vector<RenderItem>& all() const { return items; }
    size_t size() const { return items.size(); }

private:
    std::vector<RenderItem> items;
    uint32_t nextSequence = 0;
};

// Components that draw implement this; the world asks every active one once a rendered frame.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Submit(RenderList& list) = 0;
};

}  // namespace Veldane::Engine
