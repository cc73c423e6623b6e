/*
 * Turns a score into the bar's fill and lights star marks as their thresholds are reached. Fill
 * starts a level by storing thresholds and maximum, and UpdateProgressBar then takes each new
 * score. The achieved flags keep a star and its sound from firing again until the next Fill.
 */
#include "game/ui/ProgressBar.h"

#include <algorithm>

#include "core/SceneAudio.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ui/ProgressStar.h"

namespace Veldane::Game::UI {

// Widened before multiplying, since a score above about 21 million times 100 overflows an int. The
// division truncates: 2999 of 3000 gives 99.
int ProgressBar::GetProgressValue(int value) const {
    if (maxScore > 0) return static_cast<int>(static_cast<long long>(value) * 100 / maxScore);
    return 1;
}

void ProgressBar::Fill(int score1, int score2, int score3, int maxScoreValue) {
    if (progressBarSlider) progressBarSlider->SetValue(0.0f);
    star1 = score1;
    star2 = score2;
    star3 = score3;
    maxScore = maxScoreValue;
    for (ProgressStar* star : {star1Image, star2Image, star3Image})
        if (star) star->Deactivate();
    // Needs the new thresholds and maximum, as it also places the stars.
    UpdateProgressBar(0);
    star1Achieved = false;
    star2Achieved = false;
    star3Achieved = false;
}

void ProgressBar::UpdateProgressBar(int score) {
    if (progressBarSlider) progressBarSlider->SetValue(static_cast<float>(GetProgressValue(score)) / 100.0f);
    // Read back after SetValue, so the fill matches what the slider holds.
    if (fillImage && progressBarSlider) fillImage->fillAmount = progressBarSlider->normalizedValue();
    struct Mark {
        int threshold;
        // A reference, so setting it through the const Mark changes the bar's own flag.
        bool& achieved;
        ProgressStar* star;
    };
    const Mark marks[] = {{star1, star1Achieved, star1Image},
                          {star2, star2Achieved, star2Image},
                          {star3, star3Achieved, star3Image}};
    for (const Mark& m : marks) {
        if (score < m.threshold || m.achieved) continue;
        m.achieved = true;
        if (m.star) m.star->Activate();
        Core::SceneAudio::Current().PlaySound("StarProgressBar");
    }
    if (!progressBarRectTm) return;
    const Engine::Vec2 origin = progressBarRectTm->anchoredPosition();
    const float width = progressBarRectTm->size().x;
    for (const Mark& m : marks) {
        auto* rt = m.star ? m.star->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
        if (!rt) continue;
        // A threshold past the maximum still marks the bar's end rather than floating beyond it.
        const float percent = static_cast<float>(std::clamp(GetProgressValue(m.threshold), 0, 100));
        // With a maximum of 2000 and a bar 400 wide, threshold 1500 lands 300 right of the origin.
        rt->SetAnchoredPosition(origin + Engine::Vec2{width * percent / 100.0f, 0.0f});
    }
}

}  // namespace Veldane::Game::UI
