#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "presentation/TweenHandler.h"

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Core {

// The persistent cache of shared things: sprites by name from the game's two atlases (the board's
// and the common UI's), the tile tween steps and the loading spinner.
class ResourceManager : public Engine::Component {
public:
    static ResourceManager* instance;
    static constexpr const char* TEMPLATE_PATH = "ResourceManager";
    static constexpr const char* LOADING_TEMPLATE = "UI/LoadingUI";
    static constexpr const char* POPUP_BACK_TEMPLATE = "Popups/PopupBack";
    static constexpr const char* SCENE_CHANGE_TEMPLATE = "Wave/SceneChange";

    bool isShowingLoading = false;
    // The spinner now showing, or null (it lives in a scene, so a scene change takes it).
    Engine::GameObject* loadingUI() const;

    // The sprite's name when the atlas holds it, else "" (no sprite: the caller draws nothing).
    // The game atlas holds the board's pieces and effects, the common one the UI, map and mascot.
    std::string GetGameSprite(const std::string& name) const;
    std::string GetCommonSprite(const std::string& name) const;
    static bool IsGameAtlasGroup(const std::string& group);

    const std::vector<Presentation::TweenSettings>& DropTweenHandler() const;
    const std::vector<Presentation::TweenSettings>& HintTweenHandler() const;

    // Shows the spinner over everything in the scene's "Canvas" (once; skipped while one shows).
    void CreateLoadingUI();
    void HideLoading();

    void Awake() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    bool duplicate = false;
    uint64_t loadingId = 0;
};

// The spinner: turns its image clockwise at `rotateSpeed` degrees per second.
class LoadingUI : public Engine::Component {
public:
    float rotateSpeed = 180.0f;
    Engine::GameObject* image = nullptr;  // the turning child; this object when null
    void Update() override;
};

}  // namespace Veldane::Core
