/*
 * Builds UI elements in layers and formats the text they show. MakeRect and MakeStretch create the
 * object with its rectangle, the Add methods attach an image, text or button to an existing
 * object, and the remaining Make methods combine the two. WrapText and GroupThousands only work on
 * strings and create no objects.
 */
#include "core/UiKit.h"

#include <cmath>

#include "core/SceneAudio.h"
#include "core/SpriteCatalog.h"
#include "engine/GameObject.h"
#include "engine/TextMetrics.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/TweenButtonTrigger.h"

namespace Veldane::Core {

// Greedy wrapping: each word joins the current line while the result fits, otherwise the line is
// stored and the word opens the next one. A single word wider than the limit is kept whole on its
// line.
std::vector<std::string> UiKit::WrapText(const std::string& text, float width, float fontSize,
                                        size_t maxLines) {
    std::vector<std::string> lines;
    if (maxLines == 0) return lines;
    const Engine::TextMetrics& metrics = Engine::TextMetrics::Current();
    const int pixels = static_cast<int>(std::lround(fontSize));
    // A font size of zero or less fits nothing, so every word breaks until the line limit is
    // reached.
    auto fits = [&](const std::string& s) { return fontSize > 0.0f && metrics.Measure(s, pixels).x <= width; };
    std::string line;
    size_t start = 0;
    // The test includes start == text.size(), so empty text still makes one pass with an empty
    // word; start then moves past the end and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string joined = line.empty() ? word : line + " " + word;
        // Breaks only while another line is left after this one. With maxLines 2, the first break
        // passes as 0 + 1 < 2, the next is refused as 1 + 1 < 2 fails, and the remaining words
        // pile up on line two.
        if (!line.empty() && !fits(joined) && lines.size() + 1 < maxLines) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        start = end + 1;
    }
    // Empty text yields one empty line rather than an empty list; only maxLines 0 returns no
    // lines.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::string UiKit::GroupThousands(long long value) {
    // Built from the digits forward; the magnitude of the smallest value still fits unsigned.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic avoids the signed overflow that -value would cause for the
    // smallest long long.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to write are a multiple of three: 1234567 gets
        // one at i = 1 (six left) and at i = 4 (three left). The i > 0 test stops 123 from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

using Engine::GameObject;
using Engine::Vec2;

GameObject& UiKit::MakeRect(Engine::World& world, GameObject& parent, const std::string& name, Vec2 anchorMin,
                            Vec2 anchorMax, Vec2 position, Vec2 size, Vec2 pivot) {
    GameObject& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<Engine::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return o;
}

// Both anchors lie at the parent's middle and the default pivot is the element's own middle, so
// position is the offset between the two centres.
GameObject& UiKit::MakeCentered(Engine::World& world, GameObject& parent, const std::string& name,
                                Vec2 position, Vec2 size) {
    return MakeRect(world, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

GameObject& UiKit::MakeStretch(Engine::World& world, GameObject& parent, const std::string& name,
                               float inset) {
    GameObject& o = world.CreateObject(name, &parent);
    o.AddComponent<Engine::RectTransform>().Stretch(inset);
    return o;
}

Engine::Image& UiKit::AddImage(GameObject& object, const std::string& sprite, Engine::Color color) {
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = sprite;
    image.color = color;
    // A sprite the catalogue does not know, or one without a positive border, keeps the image's
    // default type. One positive border is enough for slicing, and then all four are copied in the
    // manifest's order.
    if (const SpriteInfo* info = SpriteCatalog::Get().Find(sprite); info && info->sliced()) {
        image.type = Engine::ImageType::Sliced;
        for (int i = 0; i < 4; ++i) image.sliceBorders[i] = info->nineSlice[i];
    }
    return image;
}

Engine::Text& UiKit::AddText(GameObject& object, const std::string& text, float fontSize, Engine::Color color,
                             bool outline, Engine::TextAlign align) {
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.outline = outline;
    label.alignment = align;
    label.raycastTarget = false;  // labels never swallow a press meant for their button
    return label;
}

Engine::Button& UiKit::AddButton(GameObject& object, std::function<void()> onClick) {
    auto& button = object.AddComponent<Engine::Button>();
    // The listener owns the action, so the caller's function need not outlive this call. The scene
    // audio is looked up at each click, not when the button is built, and an empty action still
    // plays the sound.
    button.onClick.AddListener([action = std::move(onClick)] {
        SceneAudio::Current().PlaySound("Button");
        if (action) action();
    });
    return button;
}

GameObject& UiKit::MakeImage(Engine::World& world, GameObject& parent, const std::string& name,
                             const std::string& sprite, Vec2 position, Vec2 size) {
    GameObject& o = MakeCentered(world, parent, name, position, size);
    // Out of raycasts, so a decorative picture does not take presses; the button builders below
    // leave their image's setting alone.
    AddImage(o, sprite).raycastTarget = false;
    return o;
}

GameObject& UiKit::MakeLabel(Engine::World& world, GameObject& parent, const std::string& name,
                             const std::string& text, Vec2 position, Vec2 size, float fontSize,
                             Engine::Color color, bool outline) {
    GameObject& o = MakeCentered(world, parent, name, position, size);
    AddText(o, text, fontSize, color, outline);
    return o;
}

GameObject& UiKit::MakeTextButton(Engine::World& world, GameObject& parent, const std::string& name,
                                  const std::string& sprite, const std::string& label, Vec2 position,
                                  Vec2 size, std::function<void()> onClick, float fontSize) {
    GameObject& o = MakeCentered(world, parent, name, position, size);
    // The image and the button share one object, while the label is a child that ignores raycasts,
    // so a press on the text is left to the button's face.
    AddImage(o, sprite);
    AddButton(o, std::move(onClick));
    GameObject& text = MakeStretch(world, o, "Label");
    // MakeStretch has just added the RectTransform, so the lookup finds it.
    text.GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
        {0, 4});  // sits on the face, above the rim
    AddText(text, label, fontSize, Engine::Color::White(), true);
    Presentation::TweenButtonTrigger::AddMotion(o, false);
    return o;
}

// Like MakeTextButton but with neither a label nor the button motion.
GameObject& UiKit::MakeIconButton(Engine::World& world, GameObject& parent, const std::string& name,
                                  const std::string& sprite, Vec2 position, Vec2 size,
                                  std::function<void()> onClick) {
    GameObject& o = MakeCentered(world, parent, name, position, size);
    AddImage(o, sprite);
    AddButton(o, std::move(onClick));
    return o;
}

}  // namespace Veldane::Core
