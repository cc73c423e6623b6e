/*
 * Registers the popup factories with the world under their path strings. Most popups bring their
 * own RegisterTemplate, which is simply called here, while two plain notices are described by data
 * and share one factory, RegisterMessagePopup. Nothing is built during registration: a factory
 * runs when its template is instantiated, and then goes through PopupFrame::Begin, the content and
 * Finish.
 */
#include "game/popups/PopupTemplates.h"

#include <string>

#include "core/Popup.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/AccessibilityPopup.h"
#include "game/popups/AdResultPopup.h"
#include "game/popups/AchievementsPopup.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/ConfirmPopup.h"
#include "game/popups/AllClearLevelPopup.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/DailyGiftPopup.h"
#include "game/popups/GameQuitPopup.h"
#include "game/popups/GameTutorialPopup.h"
#include "game/popups/InGameSettingsPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/LevelTutorial.h"
#include "game/popups/LosePopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/RateStarPopUp.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/popups/StarBoxPopup.h"
#include "game/popups/WinPopup.h"
#include "presentation/TextSetter.h"

namespace Veldane::Game::Popups {

using Core::UiKit;

namespace {

// A plain popup with a picture, one line set through its text setter and an OK button.
void RegisterMessagePopup(Engine::World& world, const std::string& path, const std::string& name,
                          const std::string& title, const std::string& picture, std::string (*line)()) {
    // The factory runs after this function has returned, so it captures the strings by value;
    // references to the parameters would dangle by then. `line` is a plain function pointer and is
    // called once per popup built, which lets the text follow the configuration at that moment
    // instead of at registration. It is called without a null check, so a function must always be
    // given.
    world.RegisterTemplate(
        path,
        [name, title, picture, line](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            PopupFrame frame = PopupFrame::Begin(w, parent, name, {560, 520}, title);
            auto& popup = frame.root->AddComponent<Core::Popup>();
            UiKit::MakeImage(w, *frame.panel, "Picture", picture, {0, 75}, {190, 190});
            Engine::GameObject& text = UiKit::MakeLabel(w, *frame.panel, "Amount", line(), {0, -65},
                                                        {500, 70}, 52, UiKit::GOLD, true);
            // The text setter is linked while the root is still inactive, so the link is in place
            // before Finish wakes the popup.
            frame.root->AddComponent<Presentation::TextSetter>().text = text.GetComponent<Engine::Text>();
            // The button's callback holds a component reference and checks it at each press,
            // rather than keeping a raw pointer to the popup.
            Engine::ComponentRef<Core::Popup> self(&popup);
            UiKit::MakeTextButton(w, *frame.panel, "OkButton", "button_green", "OK", {0, -170}, {260, 100},
                                  [self] {
                                      if (Core::Popup* p = self.get()) p->Close();
                                  });
            return frame.Finish(popup);
        });
}

// Reads the same `rewardedAdCoins` setting that PopupWidgets::PayCoinsForVideo credits, so the
// notice and the payment agree: a setting of 50 gives "+50". Without a manager the line is "+0".
std::string RewardedCoinsLine() {
    const auto* manager = Common::PuzzleMatchManager::instance;
    return "+" + std::to_string(manager ? manager->gameConfig.rewardedAdCoins : 0);
}

// The purchase notice has no amount to show, but RegisterMessagePopup still needs a function to
// call.
std::string EmptyLine() {
    return "";
}

}  // namespace

void RegisterPopupTemplates(Engine::World& world) {
    GameQuitPopup::RegisterTemplate(world);
    DailyGiftPopup::RegisterTemplate(world);
    RateStarPopUp::RegisterTemplate(world);
    AllClearLevelPopup::RegisterTemplate(world);
    AchievementsPopup::RegisterTemplate(world);
    AlertPopup::RegisterTemplate(world);
    ConfirmPopup::RegisterTemplate(world);
    AdResultPopup::RegisterTemplate(world);
    RegenLevelPopup::RegisterTemplate(world);
    LevelGoalsPopup::RegisterTemplate(world);
    NoMovesOrTimePopup::RegisterTemplate(world);
    LosePopup::RegisterTemplate(world);
    WinPopup::RegisterTemplate(world);
    StarBoxPopup::RegisterTemplate(world);
    BuyCoinsPopup::RegisterTemplate(world);
    BuyBoostersPopup::RegisterTemplate(world);
    SettingsPopup::RegisterTemplate(world);
    InGameSettingsPopup::RegisterTemplate(world);
    AccessibilityPopup::RegisterTemplate(world);
    GameTutorialPopup::RegisterTemplate(world);
    LevelTutorial::RegisterTemplates(world);
    // PopupWidgets::PayCoinsForVideo opens this notice by the same path string, so the two must be
    // changed together.
    RegisterMessagePopup(world, "Popups/AdsRewardPopUp", "AdsRewardPopUp", "Reward!", "coin_stack",
                         &RewardedCoinsLine);
    RegisterMessagePopup(world, "Popups/PurchaseCompletePopUp", "PurchaseCompletePopUp", "Thank You!",
                         "coin_chest", &EmptyLine);
}

}  // namespace Veldane::Game::Popups
