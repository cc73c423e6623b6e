#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/TextMetrics.h"

namespace Veldane::Engine {
class Text;
}

namespace Veldane::Presentation {

// Shortens the text on its object when it is wider than its box, ending it with "...": first to
// all but its last letter, then one letter shorter at a time, until it fits. A text of four
// letters or fewer is left alone, and so is one that shrinks to fit (it needs no cutting).
// Whenever the text is set anew the full string is judged again.
class TextTruncExt : public Engine::Component {
public:
    static constexpr std::string_view ELLIPSIS = "...";
    static constexpr size_t FIRST_TRANCATE_AMOUNT = 1;
    static constexpr size_t SECOND_TRANCATE_AMOUNT = 4;

    // One step of shortening: "Captain Wilhelmina" → "Captain Wilhelmin...", and a text already
    // ending in "..." one letter shorter before it. Texts of four letters or fewer stay.
    static std::string Shortened(std::string_view text);

    // Makes `text` shorten itself rather than shrink: adds the component to its object.
    static TextTruncExt& AddTo(Engine::Text& text);

    void Awake() override;
    // Before the frame is drawn, so no frame shows the text running past its box.
    void LateUpdate() override;

    // Fits the text now (LateUpdate does it each frame when the text changed).
    void Fit(const Engine::TextMetrics& metrics = Engine::TextMetrics::Current());

private:
    Engine::Text* label = nullptr;  // non-owning; on the same object
    std::string fitted;             // what the text was left as the last time it was judged
    bool judged = false;
};

}  // namespace Veldane::Presentation
