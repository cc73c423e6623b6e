#pragma once

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Popups {

// Registers every popup template of the title and the level map, and the framework's message
// popups ("Popups/AlertPopup", "Popups/LoadAdsFailPopUp", "Popups/AdsRewardPopUp",
// "Popups/PurchaseCompletePopUp"). Registering again replaces them.
void RegisterPopupTemplates(Engine::World& world);

}  // namespace Veldane::Game::Popups
