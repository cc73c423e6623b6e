/*
 * Registers and builds two templates, a persistent shared object and a loading spinner, and serves
 * lookups of sprites and tween steps. Sprite lookups go through one catalog and are split by
 * group, so a name answers from one atlas only. The spinner is created under the scene's canvas
 * and remembered by id, since it dies with its scene while this object survives loads. The static
 * instance pointer is claimed in Awake and released in OnDestroy.
 */
#include "core/ResourceManager.h"

#include "core/Singleton.h"
#include "core/SpriteCatalog.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/common/tiles/TileTweenTemplates.h"

namespace Veldane::Core {

ResourceManager* ResourceManager::instance = nullptr;

void ResourceManager::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH,
                           [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                               Engine::GameObject& o = w.CreateObject("ResourceManager", parent);
                               o.AddComponent<ResourceManager>();
                               return o;
                           });
    world.RegisterTemplate(
        LOADING_TEMPLATE, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
            Engine::GameObject& root =
                parent ? UiKit::MakeStretch(w, *parent, "LoadingUI") : w.CreateObject("LoadingUI");
            // The root stays off while its parts are added and is switched on once the image
            // pointer is set.
            root.SetActive(false);
            auto& canvas = root.AddComponent<Engine::Canvas>();
            canvas.overrideSorting = true;
            canvas.sortOrder = 800;                                          // above the scene and its popups
            UiKit::AddImage(root, "", Engine::Color::Hex(0x000000, 0.35f));  // holds presses while it spins
            Engine::GameObject& spinner =
                UiKit::MakeImage(w, root, "Spinner", "loading_spinner", {0, 0}, {120, 120});
            root.AddComponent<LoadingUI>().image = &spinner;
            root.SetActive(true);
            return root;
        });
}

bool ResourceManager::IsGameAtlasGroup(const std::string& group) {
    // Any group other than these three counts as the board's, so a new interface group must be
    // added here or its sprites will answer from the game atlas.
    return group != "ui" && group != "map" && group != "mascot";
}

std::string ResourceManager::GetGameSprite(const std::string& name) const {
    const SpriteInfo* info = SpriteCatalog::Get().Find(name);
    // An unknown name and a sprite of the other atlas both give "". A sprite in group "map" is
    // empty here but found by GetCommonSprite.
    return info && IsGameAtlasGroup(info->group) ? info->name : std::string();
}

std::string ResourceManager::GetCommonSprite(const std::string& name) const {
    const SpriteInfo* info = SpriteCatalog::Get().Find(name);
    return info && !IsGameAtlasGroup(info->group) ? info->name : std::string();
}

const std::vector<Presentation::TweenSettings>& ResourceManager::DropTweenHandler() const {
    return Game::Common::DropTweenTemplates();
}

const std::vector<Presentation::TweenSettings>& ResourceManager::HintTweenHandler() const {
    return Game::Common::HintTweenTemplates();
}

void ResourceManager::Awake() {
    if (!Core::ClaimSingleton(*this, instance)) {
        duplicate = true;
        return;
    }
}

void ResourceManager::OnDestroy() {
    // A rejected copy must leave the pointer of the surviving one alone.
    if (!duplicate && instance == this) instance = nullptr;
}

Engine::GameObject* ResourceManager::loadingUI() const {
    return loadingId ? world().FindById(loadingId) : nullptr;
}

void ResourceManager::CreateLoadingUI() {
    // The flag alone is not enough: it stays true when a scene change takes the spinner, and the
    // failed lookup then lets a new one be made.
    if (isShowingLoading && loadingUI()) return;
    Engine::GameObject* canvas = world().Find("Canvas");
    if (!canvas || !world().HasTemplate(LOADING_TEMPLATE)) return;
    Engine::GameObject* spinner = world().Instantiate(LOADING_TEMPLATE, canvas);
    loadingId = spinner ? spinner->id() : 0;
    isShowingLoading = spinner != nullptr;
}

void ResourceManager::HideLoading() {
    if (Engine::GameObject* spinner = loadingUI()) world().Destroy(*spinner);
    loadingId = 0;
    isShowingLoading = false;
}

void LoadingUI::Update() {
    Engine::GameObject& target = image ? *image : gameObject();
    // Unscaled time keeps it turning while the game is paused; at 180 degrees per second a 0.02 s
    // frame turns it 3.6 degrees.
    target.transform().localRotation -= rotateSpeed * world().time().unscaledDeltaTime;  // clockwise
}

}  // namespace Veldane::Core
