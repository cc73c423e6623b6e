/*
 * Cuts a label's text down until its natural width fits its box. LateUpdate compares the text with
 * the one last judged and calls Fit when they differ; Fit applies Shortened step by step and
 * records the result, so its own cut text is not judged again.
 */
#include "presentation/TextTruncExt.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Veldane::Presentation {

using Engine::TextMetrics;

std::string TextTruncExt::Shortened(std::string_view text) {
    const size_t letters = TextMetrics::Letters(text);
    if (letters <= SECOND_TRANCATE_AMOUNT) return std::string(text);
    const bool cut = text.size() >= ELLIPSIS.size() && text.substr(text.size() - ELLIPSIS.size()) == ELLIPSIS;
    // "Captain Wilhelmina" has 18 letters and keeps 17; with the dots it counts 20, so the next
    // step keeps 16.
    const size_t keep = letters - (cut ? SECOND_TRANCATE_AMOUNT : FIRST_TRANCATE_AMOUNT);
    std::string out(TextMetrics::FirstLetters(text, keep));
    out += ELLIPSIS;
    return out;
}

TextTruncExt& TextTruncExt::AddTo(Engine::Text& text) {
    text.shrinkToFit = false;
    auto& trunc = text.gameObject().AddComponent<TextTruncExt>();
    trunc.label = &text;
    return trunc;
}

void TextTruncExt::Awake() {
    if (!label) label = gameObject().GetComponent<Engine::Text>();
}

void TextTruncExt::LateUpdate() {
    if (!label || (judged && label->text == fitted)) return;
    Fit();
}

void TextTruncExt::Fit(const TextMetrics& metrics) {
    if (!label) label = gameObject().GetComponent<Engine::Text>();
    if (!label) return;
    // Recorded before the early return below, so a label that needs no fitting is not judged again
    // each frame.
    judged = true;
    fitted = label->text;
    const Engine::RectTransform* rt = label->rectTransform();
    if (!rt || label->shrinkToFit) return;
    const float box = rt->ScreenRect().w;
    // Each step takes at least one letter off, so this ends.
    while (label->NaturalPixels(metrics).x > box) {
        std::string shorter = Shortened(label->text);
        if (shorter == label->text) break;
        label->text = std::move(shorter);
    }
    fitted = label->text;
}

}  // namespace Veldane::Presentation
