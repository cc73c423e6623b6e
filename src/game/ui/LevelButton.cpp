/*
 * Draws one level of the map from the saved progress and passes a press on to the level scene.
 * Initialize compares the level's number with the stored "next_level" to pick one of three looks,
 * and that look decides the sprite, the number label, the stars, the marker and whether the button
 * reacts. OnButtonPressed relies on the look chosen there, so Initialize has to run first.
 * SetPathTo is separate and only places the dots leading to the next button.
 */
#include "game/ui/LevelButton.h"

#include <cmath>
#include <string>

#include "core/ProtectedSettingsStore.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/level/LevelLimits.h"
#include "engine/ui/Text.h"
#include "game/popups/AlertPopup.h"
#include "game/scenes/LevelScene.h"

namespace Veldane::Game::UI {

namespace {
constexpr float kButtonRadius = 64.0f;  // dots start and end this far from the button centres
constexpr float kUnderButton = 92.0f;   // a path leaving downwards starts below the stars and the number
constexpr float kDotSpacing = 34.0f;
}  // namespace

// A stored 0 also shows three stars, so a played level never appears without any.
int LevelButton::StarsShown(int storedStars) {
    return storedStars == 1 || storedStars == 2 ? storedStars : 3;
}

// With "next_level" at 5, index 4 is level 5 and Current, index 3 is Played and index 5 is Locked.
// Each part is set for every look, on or off, so the same button can be initialized again for
// another index.
void LevelButton::Initialize(int index) {
    numLevel = index + 1;
    const std::string number = std::to_string(numLevel);
    for (Engine::Text* t : {currentLevelText, clearLevelText, lockedLevelText})
        if (t) t->text = number;
    int next = Core::ProtectedSettingsStore::GetInt("next_level");
    // Without this, a stored 0 would leave even level 1 locked, as 1 > 0.
    if (next == 0) next = 1;

    // Stays 0 for the current level, which therefore shows three empty stars; a locked one hides
    // its stars.
    int yellow = 0;
    if (numLevel == next) {
        currentLook = Look::Current;
    } else if (numLevel > next) {
        currentLook = Look::Locked;
    } else {
        currentLook = Look::Played;
        yellow = StarsShown(Core::ProtectedSettingsStore::GetInt("level_stars_" + number));
    }
    if (buttonImage)
        buttonImage->sprite = currentLook == Look::Current  ? currentButtonSprite
                              : currentLook == Look::Locked ? lockedButtonSprite
                                                            : playedButtonSprite;
    if (currentLevelText) currentLevelText->gameObject().SetActive(currentLook == Look::Current);
    if (clearLevelText) clearLevelText->gameObject().SetActive(currentLook == Look::Played);
    if (lockedLevelText) lockedLevelText->gameObject().SetActive(currentLook == Look::Locked);
    Engine::Image* starImages[] = {star1, star2, star3};
    for (int i = 0; i < 3; ++i) {
        Engine::Image* star = starImages[i];
        if (!star) continue;
        star->sprite = i < yellow ? yellowStarSprite : notYellowStarSprite;
        star->gameObject().SetActive(currentLook != Look::Locked);
    }
    if (pressTrigger) pressTrigger->interactable = currentLook != Look::Locked;
    if (currentMarker) currentMarker->SetActive(currentLook == Look::Current);
}

void LevelButton::OnButtonPressed() {
    Scenes::LevelScene* scene = levelScene.get();
    // The scene's own flag stops a second press, on this or another button, from starting a level
    // again.
    if (!scene || currentLook == Look::Locked || (buttonImage && buttonImage->sprite == lockedButtonSprite) ||
        scene->isLevelButtonPressed())
        return;
    if (!Common::LevelLimits::CanPlay(numLevel)) {
        scene->OpenPopup<Popups::AlertPopup>(
            Popups::AlertPopup::TEMPLATE_PATH,
            [](Popups::AlertPopup& alert) { alert.SetText("This level does not exist."); });
        return;
    }
    scene->OnLevelButtonPressed(numLevel);
}

float LevelButton::positionY() const {
    return rectTm ? rectTm->anchoredPosition().y : 0.0f;
}

// For a next button 200 units to the right, 200 - 64 - 64 = 72 units are usable, giving floor(72 /
// 34) + 1 = 3 dots at 64, 100 and 136. The six pathDots are enough while the usable length stays
// below 204.
void LevelButton::SetPathTo(Engine::Vec2 toNext, bool visible) {
    const float length = toNext.Length();
    const Engine::Vec2 dir = length > 0.0f ? toNext / length : Engine::Vec2{};
    // Below -0.7 the path runs down at more than about 45 degrees and has to clear what is drawn
    // under the button.
    const float start = dir.y < -0.7f ? kUnderButton : kButtonRadius;
    const float usable = length - start - kButtonRadius;
    // Buttons too close together, or at the same place, give no dots. A gap under 34 units gives a
    // single dot, which goes in the middle because spreading would divide by count - 1 = 0.
    const int count = visible && usable > 0.0f ? static_cast<int>(std::floor(usable / kDotSpacing)) + 1 : 0;
    for (int i = 0; i < static_cast<int>(pathDots.size()); ++i) {
        Engine::RectTransform* dot = pathDots[static_cast<size_t>(i)];
        if (!dot) continue;
        const bool shown = i < count;
        dot->gameObject().SetActive(shown);
        if (!shown) continue;
        // Spread evenly over the gap between the two buttons.
        const float along =
            start + (count == 1 ? usable * 0.5f : usable * static_cast<float>(i) / (count - 1));
        const Engine::Vec2 base = rectTm ? rectTm->anchoredPosition() : Engine::Vec2{};
        // The dots are placed from the button's own anchored position, so they must use the same
        // coordinate frame as the button.
        dot->SetAnchoredPosition(base + dir * along);
    }
}

}  // namespace Veldane::Game::UI
