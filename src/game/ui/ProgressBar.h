#pragma once
#include "engine/Component.h"

namespace Veldane::Engine {
class Image;
class Slider;
class RectTransform;
}  // namespace Veldane::Engine

namespace Veldane::Game::UI {

class ProgressStar;

// The score bar: fills toward the level's maximum score and lights a star mark at each of the
// three star thresholds, once per level.
class ProgressBar : public Engine::Component {
public:
    ProgressBar() { SetReceivesUpdates(false); }

    // Non-owning links into the bar's own objects.
    Engine::Slider* progressBarSlider = nullptr;         // value 0..1
    Engine::Image* fillImage = nullptr;                  // shows the slider's value as a clipped fill
    Engine::RectTransform* progressBarRectTm = nullptr;  // the bar; its pivot is its left end
    ProgressStar* star1Image = nullptr;
    ProgressStar* star2Image = nullptr;
    ProgressStar* star3Image = nullptr;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    int maxScore = 0;
    bool star1Achieved = false;
    bool star2Achieved = false;
    bool star3Achieved = false;

    void Fill(int score1, int score2, int score3, int maxScoreValue);
    void UpdateProgressBar(int score);
    // `value` as a whole percentage of maxScore (may pass 100); 1 when there is no maximum.
    int GetProgressValue(int value) const;
};

}  // namespace Veldane::Game::UI
