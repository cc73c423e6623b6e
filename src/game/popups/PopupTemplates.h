#pragma once

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Popups {

// Registers every popup template of the title, the level map and the level (its goals, out of
// moves, lost, won, the tutorial board), the star box and coin shop, and the framework's message
// popups ("Popups/AlertPopup", "Popups/LoadAdsFailPopUp", "Popups/AdsRewardPopUp",
// "Popups/PurchaseCompletePopUp"). Registering again replaces them.
void RegisterPopupTemplates(Engine::World& world);

}  // namespace Veldane::Game::Popups
