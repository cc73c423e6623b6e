/*
 * Builds the native-advert banner, fills it from the advertising manager's current promotion and
 * wires its click areas. The template creates the objects and stores pointers to them in the
 * binder; on start the binder copies the promotion's pictures and texts into them, then attaches
 * the press handlers. Presses go back to the manager with the index of the area. A second
 * component removes its own object when the manager announces that adverts are gone.
 */
#include "services/NativeAdBinder.h"

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/TextTruncExt.h"
#include "services/AdvertiseManager.h"
#include "services/HousePromotions.h"

namespace Veldane::Core {

namespace {
// Used both for wrapping the body and for sizing its two labels, so the wrapped lines match the
// space they are drawn in.
constexpr float kBodyWidth = 400.0f;
constexpr float kBodyFont = 21.0f;
constexpr Engine::Vec2 kImageView{170, 150};
}  // namespace

// The tighter side decides the scale. In a 170x150 view, a 200x100 texture becomes 170x85 and a
// 100x200 one becomes 75x150. A size of zero or less returns the view unchanged, which also avoids
// dividing by zero.
Engine::Vec2 NativeAdBinder::FitImage(Engine::Vec2 view, Engine::Vec2 texture) {
    if (view.x <= 0 || view.y <= 0 || texture.x <= 0 || texture.y <= 0) return view;
    if (view.x / view.y <= texture.x / texture.y) return {view.x, view.x * texture.y / texture.x};
    return {view.y * texture.x / texture.y, view.y};
}

// Filling comes before wiring. Without a loaded advert the first step only hides the banner, while
// the second destroys it, so the outcome depends on which flags are set.
void NativeAdBinder::Start() {
    AdvertiseManager* ads = AdvertiseManager::instance;
    if (!ads || ads->noAds) {
        world().Destroy(gameObject());
        return;
    }
    if (isInitializeAtStart) SetNativeAds();
    if (isRegistAtStart) RegisterNativeViews();
}

// Can be called again to show another promotion. Widgets that were not assigned are skipped, and
// without an advert the banner turns transparent but stays in place.
void NativeAdBinder::SetNativeAds() {
    AdvertiseManager* ads = AdvertiseManager::instance;
    const HousePromotion* ad = ads ? ads->nativeAd() : nullptr;
    if (!ads || !ads->isLoadedNativeAd() || !ad) {
        if (cg) cg->alpha = 0.0f;
        return;
    }
    if (cg) cg->alpha = 1.0f;
    if (imageTexture) {
        imageTexture->sprite = ad->image;
        // The picture whole, centred in its view.
        if (auto* rt = imageTexture->gameObject().GetComponent<Engine::RectTransform>()) {
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = ads->ImgTexSizeDelta(kImageView);
        }
    }
    if (IconTexture) IconTexture->sprite = ad->icon;
    if (adChoicesLogoTexture) adChoicesLogoTexture->sprite = ad->logo;
    if (headlineText) headlineText->text = ad->headline;
    const std::vector<std::string> lines = UiKit::WrapText(ad->body, kBodyWidth, kBodyFont, 2);
    if (bodyText) bodyText->text = lines.empty() ? std::string() : lines[0];
    // Set even when there is no second line, so nothing remains of an earlier, longer body.
    if (bodySecondLine) bodySecondLine->text = lines.size() > 1 ? lines[1] : std::string();
    if (callToActionText) callToActionText->text = ad->callToAction;
}

void NativeAdBinder::RegisterNativeViews() {
    AdvertiseManager* ads = AdvertiseManager::instance;
    const HousePromotion* ad = ads ? ads->nativeAd() : nullptr;
    if (!ads || !ads->isLoadedNativeAd() || !ad) {
        world().Destroy(gameObject());
        return;
    }
    if (cg) cg->alpha = 1.0f;
    // The order must follow the INDEX_ constants, because the loop below uses one index for both
    // arrays.
    const bool present[INDEX_END] = {!ad->image.empty(), !ad->icon.empty(), !ad->logo.empty(),
                                     !ad->headline.empty(), !ad->body.empty(), !ad->callToAction.empty()};
    // A second round would add another listener to each area, and one press would be reported
    // twice.
    if (registered) return;
    registered = true;
    for (int i = 0; i < INDEX_END; ++i) {
        Engine::Button* area = boxCollider2Ds[i];
        if (!area) continue;
        // A view whose asset is missing is hidden rather than left blank and clickable.
        if (!present[i]) {
            area->gameObject().SetActive(false);
            continue;
        }
        // Captures only the index and looks the manager up at press time, so the handler holds no
        // pointer to the binder or to a manager that may be gone.
        area->onClick.AddListener([i] {
            if (AdvertiseManager* manager = AdvertiseManager::instance) manager->OnNativeAdClicked(i);
        });
    }
}

// Affects presses only; what is shown stays as it is. Areas that were not assigned are skipped.
void NativeAdBinder::SetEnalbeBoxColliders(bool isEnable) {
    for (Engine::Button* area : boxCollider2Ds)
        if (area) area->interactable = isEnable;
}

void NativeAdBinder::OnDestroy() {
    // The advert has been seen: the next banner gets a fresh one.
    if (AdvertiseManager* ads = AdvertiseManager::instance) ads->LoadNativeAd();
}

void NativeAdBinder::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& root = w.CreateObject("NativeBanner", parent);
        // Inactive until the end, so the binder's pointers are all set before the banner is
        // switched on.
        root.SetActive(false);
        auto& rt = root.AddComponent<Engine::RectTransform>();
        rt.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rt.pivot = {0.5f, 0.0f};
        rt.sizeDelta = {660, 230};
        rt.SetAnchoredPosition({0, 86});  // above the banner strip on the bottom edge
        auto& binder = root.AddComponent<NativeAdBinder>();
        binder.cg = &root.AddComponent<Engine::CanvasGroup>();
        UiKit::AddImage(root, "panel_wood").raycastTarget = false;
        Engine::GameObject& inner = UiKit::MakeCentered(w, root, "Inner", {0, 0}, {636, 206});
        UiKit::AddImage(inner, "panel_inner").raycastTarget = false;

        // The button gets no handler here; RegisterNativeViews adds it once an advert is there.
        auto clickable = [&binder](Engine::GameObject& view, int index) {
            binder.boxCollider2Ds[index] = &UiKit::AddButton(view, nullptr);
        };
        Engine::GameObject& imageView = UiKit::MakeCentered(w, inner, "ImageView", {-215, 0}, kImageView);
        // A child of the fixed view, so SetNativeAds can resize the picture without moving the
        // rest of the layout.
        Engine::GameObject& image = UiKit::MakeCentered(w, imageView, "Image", {0, 0}, kImageView);
        binder.imageTexture = &UiKit::AddImage(image, "");
        clickable(image, INDEX_IMAGE);
        Engine::GameObject& icon = UiKit::MakeImage(w, inner, "Icon", "", {-88, 70}, {44, 44});
        binder.IconTexture = icon.GetComponent<Engine::Image>();
        clickable(icon, INDEX_ICON);
        Engine::GameObject& logo = UiKit::MakeImage(w, inner, "AdChoices", "", {294, 82}, {28, 28});
        binder.adChoicesLogoTexture = logo.GetComponent<Engine::Image>();
        clickable(logo, INDEX_LOGO);
        // Not handed to the binder, so this mark stays the same whatever the promotion contains.
        UiKit::MakeLabel(w, inner, "AdMark", "Ad", {264, 82}, {30, 24}, 18, UiKit::INK);

        auto label = [&](const char* name, Engine::Vec2 at, Engine::Vec2 size, float font) -> Engine::Text& {
            Engine::GameObject& o = UiKit::MakeLabel(w, inner, name, "", at, size, font, UiKit::INK);
            auto* text = o.GetComponent<Engine::Text>();
            text->alignment = Engine::TextAlign::Left;
            return *text;
        };
        binder.headlineText = &label("Headline", {92, 70}, {300, 38}, 28);
        // The promotions are data an operator may edit: a headline too long is cut, not squeezed.
        Presentation::TextTruncExt::AddTo(*binder.headlineText);
        clickable(binder.headlineText->gameObject(), INDEX_HEADLINE);
        binder.bodyText = &label("Body", {100, 30}, {kBodyWidth, 28}, kBodyFont);
        binder.bodySecondLine = &label("Body2", {100, 2}, {kBodyWidth, 28}, kBodyFont);
        clickable(binder.bodyText->gameObject(), INDEX_BODY);
        Engine::GameObject& action = UiKit::MakeTextButton(w, inner, "CallToAction", "button_green", "", {100, -58},
                                                           {280, 64}, nullptr, 26);
        binder.callToActionText = action.GetComponentInChildren<Engine::Text>();
        // MakeTextButton has already made a button, so that one is taken as the click area and no
        // second one is added.
        binder.boxCollider2Ds[INDEX_ACTION] = action.GetComponent<Engine::Button>();
        root.SetActive(true);
        return root;
    });
}

void AdFreeButton::Start() {
    AdvertiseManager* ads = AdvertiseManager::instance;
    if (!ads) return;
    Engine::GameObject* self = &gameObject();
    Engine::World* w = &world();
    // The callback keeps the id and looks the object up when it runs, so an object already gone is
    // simply not found. The world is held by plain pointer and must outlive the subscription.
    const uint64_t id = self->id();
    token = ads->SubscribeNoAdsAction([w, id] {
        if (Engine::GameObject* o = w->FindById(id)) w->Destroy(*o);
    });
    // Comes after subscribing, so the listener is already in place if adverts were removed
    // earlier.
    ads->CheckNoAds();
}

// A token of 0 means no subscription; clearing it keeps a repeated call from unsubscribing twice.
void AdFreeButton::OnDestroy() {
    if (AdvertiseManager* ads = AdvertiseManager::instance; ads && token) ads->UnSubscribeNoAdsAction(token);
    token = 0;
}

}  // namespace Veldane::Core
