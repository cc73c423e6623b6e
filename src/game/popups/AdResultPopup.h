#pragma once
#include <string>

#include "core/Popup.h"

namespace Veldane::Engine {
class World;
class Text;
}  // namespace Veldane::Engine

namespace Veldane::Game::Popups {

// "Popups/LoadAdsFailPopUp": why a reward video gave nothing.
class AdResultPopup : public Core::Popup {
public:
    static constexpr const char* TEMPLATE_PATH = "Popups/LoadAdsFailPopUp";

    Engine::Text* subjectText = nullptr;
    Engine::Text* contentText = nullptr;

    void SetTexts(const std::string& subject, const std::string& content);

    static void RegisterTemplate(Engine::World& world);
};

}  // namespace Veldane::Game::Popups
