#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/RenderList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Core {

// Short-hands that build the scenes' and popups' UI the way a scene editor would lay it out:
// rectangles in canvas units (y up), sprites by manifest name, labels and buttons.
class UiKit {
public:
    // Colours of the game's UI.
    static constexpr Engine::Color INK = Engine::Color::Hex(0x5A3515);    // text on cream panels
    static constexpr Engine::Color CREAM = Engine::Color::Hex(0xFFF4D6);  // text on dark boards
    static constexpr Engine::Color GOLD = Engine::Color::Hex(0xFFD54A);
    static constexpr Engine::Color SEA = Engine::Color::Hex(0x0B3A5C);

    // An element with anchors, pivot, anchored position and size delta under `parent`.
    static Engine::GameObject& MakeRect(Engine::World& world, Engine::GameObject& parent,
                                        const std::string& name, Engine::Vec2 anchorMin,
                                        Engine::Vec2 anchorMax, Engine::Vec2 position, Engine::Vec2 size,
                                        Engine::Vec2 pivot = {0.5f, 0.5f});
    // An element of `size` whose centre sits `position` away from the parent's centre.
    static Engine::GameObject& MakeCentered(Engine::World& world, Engine::GameObject& parent,
                                            const std::string& name, Engine::Vec2 position,
                                            Engine::Vec2 size);
    // An element that fills its parent, inset on every side.
    static Engine::GameObject& MakeStretch(Engine::World& world, Engine::GameObject& parent,
                                           const std::string& name, float inset = 0.0f);

    // Shows `sprite` over the element; nine-sliced when the manifest gives the sprite borders. An
    // empty name draws a plain rectangle of `color`.
    static Engine::Image& AddImage(Engine::GameObject& object, const std::string& sprite,
                                   Engine::Color color = Engine::Color::White());
    static Engine::Text& AddText(Engine::GameObject& object, const std::string& text, float fontSize,
                                 Engine::Color color = Engine::Color::White(), bool outline = false,
                                 Engine::TextAlign align = Engine::TextAlign::Center);
    // A button on the object; a click plays "Button" and then runs `onClick`.
    static Engine::Button& AddButton(Engine::GameObject& object, std::function<void()> onClick);

    static Engine::GameObject& MakeImage(Engine::World& world, Engine::GameObject& parent,
                                         const std::string& name, const std::string& sprite,
                                         Engine::Vec2 position, Engine::Vec2 size);
    static Engine::GameObject& MakeLabel(Engine::World& world, Engine::GameObject& parent,
                                         const std::string& name, const std::string& text,
                                         Engine::Vec2 position, Engine::Vec2 size, float fontSize,
                                         Engine::Color color = Engine::Color::White(), bool outline = false);
    // A sprite button with a centred label (buttons from the manifest stretch by their borders).
    static Engine::GameObject& MakeTextButton(Engine::World& world, Engine::GameObject& parent,
                                              const std::string& name, const std::string& sprite,
                                              const std::string& label, Engine::Vec2 position,
                                              Engine::Vec2 size, std::function<void()> onClick,
                                              float fontSize = 38.0f);
    // A count as the bars and popups show it, with a comma every three digits: 1,234,567.
    static std::string GroupThousands(long long value);
    // `text` broken at spaces into at most `maxLines` lines that each fit `width` at `fontSize`,
    // measured in the game's font; whatever is left goes on the last line (the renderer shrinks a
    // line that is still too wide to fit its box).
    static std::vector<std::string> WrapText(const std::string& text, float width, float fontSize,
                                             size_t maxLines);

    static Engine::GameObject& MakeIconButton(Engine::World& world, Engine::GameObject& parent,
                                              const std::string& name, const std::string& sprite,
                                              Engine::Vec2 position, Engine::Vec2 size,
                                              std::function<void()> onClick);
};

}  // namespace Veldane::Core
