#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Image;
class Text;
class CanvasGroup;
class Button;
}  // namespace Veldane::Engine

namespace Veldane::Core {

// Fills the native-advert banner ("UI/NativeBanner") from the advertising manager's loaded native
// advert: main image, icon, advert mark, headline, body and call to action, each a click area.
class NativeAdBinder : public Engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "UI/NativeBanner";
    static constexpr int INDEX_IMAGE = 0;
    static constexpr int INDEX_ICON = 1;
    static constexpr int INDEX_LOGO = 2;
    static constexpr int INDEX_HEADLINE = 3;
    static constexpr int INDEX_BODY = 4;
    static constexpr int INDEX_ACTION = 5;
    static constexpr int INDEX_END = 6;

    bool isInitializeAtStart = true;
    bool isRegistAtStart = true;
    Engine::Image* imageTexture = nullptr;
    Engine::Image* IconTexture = nullptr;
    Engine::Image* adChoicesLogoTexture = nullptr;
    Engine::Text* headlineText = nullptr;
    Engine::Text* bodyText = nullptr;
    Engine::Text* bodySecondLine = nullptr;  // a body too long for one line goes on here
    Engine::Text* callToActionText = nullptr;
    Engine::CanvasGroup* cg = nullptr;
    bool isAnchorSetImage = true;
    bool isAnchorSetIcon = false;
    bool isAnchorSetAdChoicesLogo = false;
    bool isAnchorSetHeadline = true;
    bool isAnchorSetBody = true;
    bool isAnchorSetCallToAction = true;
    Engine::Button* boxCollider2Ds[INDEX_END] = {};  // the click areas, by the indices above

    void SetNativeAds();
    void RegisterNativeViews();
    void SetEnalbeBoxColliders(bool isEnable);

    // The size of an image view (w, h) showing a texture (tw, th) whole, keeping its aspect.
    static Engine::Vec2 FitImage(Engine::Vec2 view, Engine::Vec2 texture);

    void Start() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    bool registered = false;
};

// An object that only makes sense while adverts show (a "remove adverts" offer): it removes
// itself once adverts are removed, at once if they already are.
class AdFreeButton : public Engine::Component {
public:
    AdFreeButton() { SetReceivesUpdates(false); }
    void Start() override;
    void OnDestroy() override;

private:
    int token = 0;
};

}  // namespace Veldane::Core
