/*
 * Runs what scenes share: the canvas, a stack of popups over two dimming overlays, the back key
 * and the change to another scene. Open creates a popup, records its key, raises its overlay and
 * pushes it on the stack; ClosePopup undoes this except for the key, which RemovePopupKey takes
 * out separately. Back presses and overlay clicks are passed to a popup, which decides for itself
 * whether to close. Each overlay counts the popups that use it and fades out when the last one
 * leaves. Attach has to run before Awake, which wires the overlays it finds.
 */
#include "core/BaseScene.h"

#include "services/GameServices.h"

#include <algorithm>

#include "core/ListenerHelper.h"
#include "core/ResourceManager.h"
#include "core/SceneAudio.h"
#include "core/UiKit.h"
#include "engine/Audio.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AdvertiseManager.h"
#include "services/GameServices.h"

namespace Veldane::Core {

using Engine::GameObject;

// --- the canvas -------------------------------------------------------------------------------

SceneCanvas BaseScene::BuildSceneCanvas(Engine::World& world) {
    SceneCanvas out;
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Engine::Camera>().backgroundColor = UiKit::SEA;

    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Engine::Canvas>();
    out.root = &root;
    out.content = &UiKit::MakeStretch(world, root, "SceneCanvas");
    out.contentCanvas = &out.content->AddComponent<Engine::Canvas>();
    auto overlay = [&](const char* name) {
        GameObject& o = UiKit::MakeStretch(world, root, name);
        // Starts fully transparent; MakeBack fades it in to the overlay's opacity.
        UiKit::AddImage(o, "", Engine::Color::Hex(0x000000, 0.0f));
        auto& button = o.AddComponent<Engine::Button>();
        button.pressedScale = 1.0f;  // the dimmed backdrop does not react like a button
        button.focusable = false;
        button.pressedTint = Engine::Color::White();
        button.disabledTint = Engine::Color::White();
        return &o;
    };
    out.backPanel = overlay("BackPanel");
    out.popupRoot = &UiKit::MakeStretch(world, root, "PopupRoot");
    out.overBackPanel = overlay("OverBackPanel");
    out.overPopupRoot = &UiKit::MakeStretch(world, root, "OverPopupRoot");
    return out;
}

void BaseScene::Attach(const SceneCanvas& canvas) {
    canvasTm = canvas.root;
    popupTm = canvas.popupRoot;
    overPopupTm = canvas.overPopupRoot;
    sceneCanvasRayCaster = canvas.contentCanvas;
    backPanel = canvas.backPanel;
    overBackPanel = canvas.overBackPanel;
}

void BaseScene::Awake() {
    // Ties each overlay to the kind number its popups carry, so a click can find them, and hides
    // it until MakeBack shows it. A scene without the panel simply goes without that overlay.
    auto wire = [this](GameObject* panel, Engine::Image*& image, Engine::Button*& button, int kind) {
        if (!panel) return;
        image = panel->GetComponent<Engine::Image>();
        button = panel->GetComponent<Engine::Button>();
        if (button) button->onClick.AddListener([this, kind] { OnOverlayClicked(kind); });
        panel->SetActive(false);
    };
    wire(backPanel, backPanelImg, backPanelButton, 0);
    wire(overBackPanel, overBackPanelImg, overBackPanelButton, 1);
}

namespace {
const BaseScene* achievementsScreenOwner = nullptr;  // the scene whose popup the service opens
}

void BaseScene::Start() {
    SceneAudio::Current().RegisterSounds(gameSounds);
    // The scene on screen shows the game service's achievements screen as its own popup.
    Engine::ComponentRef<BaseScene> self(this);
    if (AdvertiseManager* ads = AdvertiseManager::instance) {
        // The banner belongs to a level being played; a scene that wants it shows it again.
        ads->HideBanner(false);
        // A press on one of the game's own promotions opens what it promotes, over this scene.
        ads->onPromotionAction = [self](const std::string& action) {
            BaseScene* scene = self.get();
            if (!scene || action != "shop") return;
            // With a popup already open, the new one goes on the over layer so that it is drawn
            // above it.
            if (scene->canPopup())
                scene->OpenPopup<Popup>("Popups/BuyCoinsPopup");
            else
                scene->OpenOverPopup<Popup>("Popups/BuyCoinsPopup");
        };
    }
    achievementsScreenOwner = this;
    GameServices::SetAchievementsScreen([self] {
        BaseScene* scene = self.get();
        if (!scene) return;
        if (scene->canPopup())
            scene->OpenPopup<Popup>("Popups/AchievementsPopup");
        else
            scene->OpenOverPopup<Popup>("Popups/AchievementsPopup");
    });
}

void BaseScene::OnDestroy() {
    SceneAudio::Current().UnregisterSounds(gameSounds);
    // The next scene may have run Start before this one is destroyed. Clearing only as the owner
    // keeps the old scene from removing the new scene's achievements screen.
    if (achievementsScreenOwner == this) {
        achievementsScreenOwner = nullptr;
        GameServices::SetAchievementsScreen(nullptr);
    }
}

void BaseScene::Update() {
    HandleWindowFocus();
    if (world().input().backPressed()) HandleBackKey();
}

void BaseScene::HandleWindowFocus() {
    const Engine::Input& in = world().input();
    // The music waits while nobody is looking; what else stops is the scene's to say.
    if (in.focusLost()) {
        Engine::AudioSystem::Current().SetMusicPaused(true);
        OnWindowFocusLost();
    }
    if (in.focusGained()) Engine::AudioSystem::Current().SetMusicPaused(false);
}

// --- the popup stack ---------------------------------------------------------------------------

std::string BaseScene::PopupKey(const std::string& popupName) {
    // "Popups/BuyCoinsPopup" gives "BuyCoinsPopup"; a name without a slash is its own key.
    // Templates in different folders with the same last part therefore count as the same popup.
    const size_t slash = popupName.rfind('/');
    return slash == std::string::npos ? popupName : popupName.substr(slash + 1);
}

// Creates the popup and enters it in the bookkeeping. Keys, overlay counts and the stack change
// only after the template has proved to hold a Popup, so a failed open leaves nothing to undo.
Popup* BaseScene::Open(const std::string& popupName, int kind) {
    const std::string key = PopupKey(popupName);
    if (std::find(popupedKeyList.begin(), popupedKeyList.end(), key) != popupedKeyList.end()) return nullptr;
    if (!world().HasTemplate(popupName)) {
        Logging::DebugLog::Warning("no popup template at '" + popupName + "'");
        return nullptr;
    }
    // Kinds 0 and -1 share the ordinary popup root; -1 only goes without the overlay.
    GameObject* parent = kind == 1 ? overPopupTm : kind == 2 ? canvasTm : popupTm;
    GameObject* object = world().Instantiate(popupName, parent);
    Popup* popup = object ? object->GetComponent<Popup>() : nullptr;
    if (!popup) {
        Logging::DebugLog::Warning("template '" + popupName + "' is not a popup");
        if (object) world().Destroy(*object);
        return nullptr;
    }
    popupedKeyList.push_back(key);
    if (kind == 0 || kind == 1) MakeBack(kind);
    SceneAudio::Current().PlaySound("PopupMove");
    // Set before Open returns, so the onOpened callback that Deliver runs can already rely on
    // them, and ClosePopup knows which overlay to release.
    popup->parentScene = this;
    popup->overPopupFlag = kind;
    popup->popupKey = key;
    currentPopups.push_back({Engine::ComponentRef<Popup>(popup), popup});
    SetEnableCanvasRaycaster(false);
    return popup;
}

void BaseScene::PurgeClosedPopups() {
    // A popup destroyed by a scene change or by hand leaves an empty link behind.
    currentPopups.erase(std::remove_if(currentPopups.begin(), currentPopups.end(),
                                       [](const OpenPopupEntry& p) { return !p; }),
                        currentPopups.end());
}

Popup* BaseScene::TopPopup() const {
    // Skips entries whose popup is gone, so the answer is right even before PurgeClosedPopups has
    // run.
    for (auto it = currentPopups.rbegin(); it != currentPopups.rend(); ++it)
        if (Popup* p = it->get()) return p;
    return nullptr;
}

bool BaseScene::canPopup() const {
    return TopPopup() == nullptr;
}

void BaseScene::CloseCurrentPopup() {
    if (Popup* top = TopPopup()) top->Close();
}

void BaseScene::ClosePopup(Popup& popup, float delay) {
    // Matches by the stored address, since the link may already read null while the popup is being
    // destroyed. A second close finds no entry and returns, so the overlay count is not lowered
    // twice.
    auto it = std::find_if(currentPopups.begin(), currentPopups.end(),
                           [&popup](const OpenPopupEntry& p) { return p.identity == &popup; });
    if (it == currentPopups.end()) return;
    currentPopups.erase(it);
    PurgeClosedPopups();
    if (popup.overPopupFlag == 0 || popup.overPopupFlag == 1) HideBack(popup.overPopupFlag, delay);
    SetEnableCanvasRaycaster(true);
}

void BaseScene::RemovePopupKey(const std::string& popupKey) {
    // Until the key is taken out here, Open refuses the same popup, even if ClosePopup has already
    // removed it from the stack.
    auto it = std::find(popupedKeyList.begin(), popupedKeyList.end(), popupKey);
    if (it != popupedKeyList.end()) popupedKeyList.erase(it);
}

void BaseScene::HandleBackKey() {
    // Once the change has begun, a back press must not close a popup or ask to quit.
    if (sceneChangeStarted) return;
    // Only the newest popup hears the back key: one press closes one popup.
    if (Popup* top = TopPopup())
        top->OnPushedBack();
    else
        OnBackWithoutPopup();
}

void BaseScene::OnOverlayClicked(int kind) {
    // A click on an overlay is a back request to the newest popup sharing it.
    for (auto it = currentPopups.rbegin(); it != currentPopups.rend(); ++it) {
        Popup* p = it->get();
        // The newest popup overall may use the other overlay or none, so the search goes on down
        // the stack to the newest one of this kind.
        if (p && p->overPopupFlag == kind) {
            p->OnPushedBack();
            return;
        }
    }
}

// --- overlays --------------------------------------------------------------------------------

void BaseScene::MakeBack(int kind) {
    GameObject* panel = kind == 0 ? backPanel : overBackPanel;
    Engine::Image* image = kind == 0 ? backPanelImg : overBackPanelImg;
    // A fade-out still running from the last popup would end by hiding the panel under the new
    // one, so it is stopped first.
    if (kind == 0) {
        StopRoutine(corFadeOut);
        ++popupBackCount;
    } else {
        StopRoutine(corOverFadeOut);
        ++overPopupBackCount;
    }
    if (!panel || !image) return;
    // Has to be read before SetActive, after which it would be true in every case.
    const bool wasShowing = panel->activeSelf();
    panel->SetActive(true);
    image->raycastTarget = true;
    if (wasShowing && image->color.a > 0.0f) {
        // Already up for another popup: it goes on to its full opacity from where it stands.
    } else {
        image->color = Engine::Color::Hex(0x000000, 0.0f);
    }
    Engine::RoutineHandle& fade = kind == 0 ? corFadeIn : corOverFadeIn;
    StopRoutine(fade);
    fade = StartRoutine(FadeInOverlay(image, kind == 0 ? backAlphaConst : overBackAlphaConst));
}

// Releases one popup's hold on its overlay. With two ordinary popups open, the first close takes
// the count from 2 to 1 and the dimming stays; the second reaches 0 and starts the fade.
void BaseScene::HideBack(int kind, float delay) {
    GameObject* panel = kind == 0 ? backPanel : overBackPanel;
    Engine::Image* image = kind == 0 ? backPanelImg : overBackPanelImg;
    int& count = kind == 0 ? popupBackCount : overPopupBackCount;
    count = std::max(0, count - 1);
    if (count > 0 || !panel || !image || !panel->activeSelf()) return;
    // The dimming fades, but it stops taking presses at once: a swipe right after a popup closes
    // belongs to what is under it.
    image->raycastTarget = false;
    // A fade-in still under way would go on raising the opacity against the fade-out.
    StopRoutine(kind == 0 ? corFadeIn : corOverFadeIn);
    Engine::RoutineHandle& fade = kind == 0 ? corFadeOut : corOverFadeOut;
    StopRoutine(fade);
    fade = StartRoutine(FadeOut(image, delay, [panel] { panel->SetActive(false); }));
}

// Takes about a tenth of a second, as t grows by 10 per second. From 0 towards 0.78, the opacity
// is 0.39 after 0.05 seconds. Unscaled time keeps it moving when the game's time is slowed or
// stopped.
Engine::Routine BaseScene::FadeInOverlay(Engine::Image* image, float target) {
    const float start = image->color.a;
    float t = 0.0f;
    while (t <= 1.0f) {
        t += world().time().unscaledDeltaTime * 10.0f;
        image->color.a = start + (target - start) * std::min(t, 1.0f);
        co_await Engine::NextFrame{};
    }
}

// Waits 0.2 seconds, then fades for `time` seconds, so a delay of 0.4 hides the panel after about
// 0.6. With a time of zero the fade, which divides by it, is skipped and onComplete runs right
// after the wait.
Engine::Routine BaseScene::FadeOut(Engine::Image* image, float time, std::function<void()> onComplete) {
    co_await Engine::WaitRealSeconds{0.2f};
    if (time > 0.0f) {
        const float start = image->color.a;
        float t = 0.0f;
        while (t < 1.0f) {
            t += world().time().unscaledDeltaTime / time;
            image->color.a = start * (1.0f - std::min(t, 1.0f));
            co_await Engine::NextFrame{};
        }
    }
    if (onComplete) onComplete();
}

// --- UI pieces and scene changes ---------------------------------------------------------------

GameObject* BaseScene::CreateUI(const std::string& uiName) {
    // The result is not in currentPopups, so the back key, the overlays and canPopup take no
    // notice of it.
    return world().HasTemplate(uiName) ? world().Instantiate(uiName, popupTm) : nullptr;
}

void BaseScene::CreateUI(const std::string& uiName, std::function<void(GameObject&)> onOpened) {
    StartRoutine(CreateUIRoutine(uiName, std::move(onOpened)));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle by the next frame.
Engine::Routine BaseScene::CreateUIRoutine(std::string uiName, std::function<void(GameObject&)> onOpened) {
    co_await Engine::NextFrame{};
    if (GameObject* o = CreateUI(uiName); o && onOpened) onOpened(*o);
}

void BaseScene::SetEnableCanvasRaycaster(bool isEnable) {
    if (sceneCanvasRayCaster) sceneCanvasRayCaster->raycasterEnabled = isEnable;
}

void BaseScene::CreateSceneTransition(const std::string& sceneName, std::function<void()> onWaveUp) {
    if (sceneChangeStarted) return;
    sceneChangeStarted = true;
    Engine::World* w = &world();
    // A given onWaveUp replaces the default load, so it has to load the scene itself; sceneName is
    // then not used here.
    std::function<void()> action =
        onWaveUp ? std::move(onWaveUp) : [w, sceneName] { w->LoadScene(sceneName); };
    GameObject* wave = canvasTm && w->HasTemplate(ResourceManager::SCENE_CHANGE_TEMPLATE)
                           ? w->Instantiate(ResourceManager::SCENE_CHANGE_TEMPLATE, canvasTm)
                           : nullptr;
    auto* helper = wave ? wave->GetComponent<ListenerHelper>() : nullptr;
    // Without a canvas, a wave template or a listener on it, the action runs at once, so the scene
    // change still happens.
    if (!helper) {
        action();  // no wave to wait for
        return;
    }
    helper->AddListener(std::move(action));
}

// Runs in the order wave, advert, load. Music and input stop before the wave, and input is given
// back just before the new scene loads.
void BaseScene::LoadSceneAfterInterstitial(const std::string& sceneName) {
    AdvertiseManager* ads = AdvertiseManager::instance;
    // The tests run left to right: SetRateShowInterstitial is asked only when adverts exist and
    // have not been removed.
    if (!ads || ads->CheckNoAds() || !ads->SetRateShowInterstitial()) {
        CreateSceneTransition(sceneName);
        return;
    }
    // CreateSceneTransition would drop a second request together with its callback, and input
    // switched off below would then not be switched on again by it. The test therefore comes
    // before anything is changed.
    if (sceneChangeStarted) return;
    SceneAudio::Current().StopMusic();
    Engine::EventSystem* events = Engine::EventSystem::current(world());
    if (events) events->SetEnabled(false);
    Engine::World* w = &world();
    Engine::ComponentRef<Engine::EventSystem> input(events);
    // Captures the world and a link to the event system instead of this scene, so the steps after
    // the advert do not depend on the scene object; the link is tested before use.
    CreateSceneTransition(sceneName, [w, ads, sceneName, input] {
        ads->ShowInterstitial([w, sceneName, input] {
            if (Engine::EventSystem* e = input.get()) e->SetEnabled(true);
            w->LoadScene(sceneName);
        });
    });
}

}  // namespace Veldane::Core
