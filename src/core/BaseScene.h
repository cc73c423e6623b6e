#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Popup.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/ComponentRef.h"
#include "logging/DebugLog.h"
#include "services/AdResult.h"

namespace Veldane::Engine {
class World;
class Canvas;
class Image;
class Button;
}  // namespace Veldane::Engine
namespace Veldane::Game::Common {
enum class BoosterType : int;
}

namespace Veldane::Core {

// The objects every scene's canvas is made of, in drawing order: the scene's own content (a nested
// canvas whose input the popups switch off), the ordinary overlay and the ordinary popups above it,
// the over overlay and the popups opened over popups; popups without overlay and transitions go
// last, on top of everything.
struct SceneCanvas {
    Engine::GameObject* root = nullptr;  // "Canvas"
    Engine::GameObject* content = nullptr;
    Engine::Canvas* contentCanvas = nullptr;
    Engine::GameObject* backPanel = nullptr;
    Engine::GameObject* popupRoot = nullptr;
    Engine::GameObject* overBackPanel = nullptr;
    Engine::GameObject* overPopupRoot = nullptr;
};

// One open popup: a link that reads null once the popup is gone, and whom it was opened for, so
// the entry can still be found while the popup is being destroyed.
struct OpenPopupEntry {
    Engine::ComponentRef<Popup> popup;
    const Popup* identity = nullptr;

    Popup* get() const { return popup.get(); }
    Popup* operator->() const { return popup.get(); }
    explicit operator bool() const { return popup.get() != nullptr; }
};

// The base of every scene's controller: the popup stack with its overlays and the back key, scene
// changes behind the wave, and the small services every scene offers (reward-video results,
// booster stock, star-box availability, achievements).
//
// Back kinds of an open popup: 0 ordinary overlay (OpenPopup), 1 over overlay (OpenOverPopup),
// 2 no overlay on top of everything (OpenPopupNoBack), -1 no overlay (isMakeBack false).
class BaseScene : public Engine::Component {
public:
    // --- set when the scene is built ----------------------------------------------------------
    std::vector<std::string> gameSounds;
    Engine::GameObject* popupTm = nullptr;
    Engine::GameObject* overPopupTm = nullptr;
    Engine::GameObject* canvasTm = nullptr;
    Engine::Canvas* sceneCanvasRayCaster = nullptr;

    // --- running state ------------------------------------------------------------------------
    std::vector<OpenPopupEntry> currentPopups;  // newest last
    std::function<void()> adFinishedAction;     // what a finished reward video grants
    std::function<void()> onReceiveAd;          // after any reward-video result, then cleared
    std::function<void()> onFailedAd;           // when the failure notice has closed, then cleared
    std::function<void()> onNoAds;              // once adverts are removed by a purchase
    Engine::RoutineHandle corFadeOut;
    std::vector<std::string> popupedKeyList;
    Engine::GameObject* backPanel = nullptr;
    Engine::Image* backPanelImg = nullptr;
    Engine::Button* backPanelButton = nullptr;
    Engine::GameObject* overBackPanel = nullptr;
    Engine::Image* overBackPanelImg = nullptr;
    Engine::Button* overBackPanelButton = nullptr;
    int popupBackCount = 0;      // open popups sharing the ordinary overlay
    int overPopupBackCount = 0;  // open popups sharing the over overlay
    float backAlphaConst = 0.5859375f;
    float overBackAlphaConst = 0.78f;
    Engine::GameObject* nativeBanner = nullptr;  // read through nativeBannerObject(): a scene change takes it

    // Links the scene to its canvas (before the controller first wakes).
    void Attach(const SceneCanvas& canvas);
    // Builds the standard canvas, with its event system and camera, in `world`.
    static SceneCanvas BuildSceneCanvas(Engine::World& world);

    // --- popups -----------------------------------------------------------------------------
    // Opens the template at `popupName` and hands its `T` to `onOpened`. Returns that `T`, or null
    // when nothing opened: the popup of that template is already open (silently), the template
    // does not exist, or it holds no `T`.
    template <class T = Popup>
    T* OpenPopup(const std::string& popupName, std::function<void(T&)> onOpened = nullptr,
                 bool isMakeBack = true, int overPopup = 0) {
        return Deliver<T>(Open(popupName, isMakeBack ? overPopup : -1), onOpened);
    }
    template <class T = Popup>
    T* OpenOverPopup(const std::string& popupName, std::function<void(T&)> onOpened = nullptr,
                     bool isMakeBack = true) {
        return OpenPopup<T>(popupName, std::move(onOpened), isMakeBack, 1);
    }
    template <class T = Popup>
    T* OpenPopupNoBack(const std::string& popupName, std::function<void(T&)> onOpened = nullptr) {
        return Deliver<T>(Open(popupName, 2), onOpened);
    }
    void CloseCurrentPopup();
    // Bookkeeping when `popup` closes (called by Popup::Close): it leaves the stack, its overlay
    // fades out over `delay` seconds when no other popup shares it, the scene takes input again.
    void ClosePopup(Popup& popup, float delay);
    void RemovePopupKey(const std::string& popupKey);
    bool canPopup() const;    // no popup open
    Popup* TopPopup() const;  // the newest open popup, or null
    // The key of a popup path: the part after its last "/".
    static std::string PopupKey(const std::string& popupName);

    // Instantiates a template under popupTm, outside the popup stack; null when there is none.
    Engine::GameObject* CreateUI(const std::string& uiName);
    // The same on the next frame, then `onOpened`.
    void CreateUI(const std::string& uiName, std::function<void(Engine::GameObject&)> onOpened);

    // --- scene changes ------------------------------------------------------------------------
    // The wave rises, then `onWaveUp` runs (by default: load `sceneName`). Once a scene change has
    // begun, further requests are ignored, so a double tap never loads twice.
    void CreateSceneTransition(const std::string& sceneName, std::function<void()> onWaveUp = nullptr);
    // As CreateSceneTransition, with a between-levels advert first when one is due.
    void LoadSceneAfterInterstitial(const std::string& sceneName);
    bool isSceneChanging() const { return sceneChangeStarted; }
    void SetEnableCanvasRaycaster(bool isEnable);
    void OpenNativeBanner();
    void CloseNativeBanner();
    Engine::GameObject* nativeBannerObject() const;

    // --- services -----------------------------------------------------------------------------
    // Adds `addCount` to the stock "num_boosters_" + type and tells the booster listeners the total.
    void SetBoosterAmount(Game::Common::BoosterType boosterType, int addCount);
    bool CanOpenStarBox() const;
    // After a sign-in: reports every level milestone below "next_level" as complete.
    void CheckAchieve(bool success);
    // The result callback of every reward-video request.
    void HandleAdResult(AdResult result);
    void OpenPurchasePopup(int gold);
    static const char* AchievementId(int threshold);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Pauses the music when the window is minimised or loses the keyboard, and resumes it on
    // return; called by Update, and by a scene's own Update where it skips the base.
    void HandleWindowFocus();

protected:
    // The back key while no popup is open (the title and the map ask to quit).
    virtual void OnBackWithoutPopup() {}
    // The window was minimised or lost the keyboard (after the music paused).
    virtual void OnWindowFocusLost() {}

private:
    Popup* Open(const std::string& popupName, int kind);
    template <class T>
    T* Deliver(Popup* popup, const std::function<void(T&)>& onOpened) {
        if (!popup) return nullptr;
        T* typed = popup->gameObject().template GetComponent<T>();
        if (!typed) {
            Logging::DebugLog::Warning("popup '" + popup->popupKey + "' is not of the requested kind");
            return nullptr;
        }
        if (onOpened) onOpened(*typed);
        return typed;
    }
    void MakeBack(int kind);
    void HideBack(int kind, float delay);
    void OnOverlayClicked(int kind);
    void HandleBackKey();
    void PurgeClosedPopups();
    Engine::Routine FadeInOverlay(Engine::Image* image, float target);
    Engine::Routine FadeOut(Engine::Image* image, float time, std::function<void()> onComplete);
    Engine::Routine CreateUIRoutine(std::string uiName, std::function<void(Engine::GameObject&)> onOpened);

    Engine::RoutineHandle corFadeIn;
    Engine::RoutineHandle corOverFadeIn;
    Engine::RoutineHandle corOverFadeOut;
    bool sceneChangeStarted = false;
    uint64_t nativeBannerId = 0;
};

}  // namespace Veldane::Core
