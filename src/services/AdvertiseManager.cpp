/*
 * Runs the game's adverts: reward videos, the between-levels advert, a banner and a native advert.
 * Awake builds the house networks and, unless adverts are turned off, asks for the first adverts.
 * Banner, between-levels and native adverts each have a slot that Request starts and Update
 * carries to loaded or refused. A reward request starts ShowRewardRoutine, which looks for a ready
 * network and then waits for Update to take the result and set isShowResult. One overlay serves
 * both the house videos and the between-levels advert.
 */
#include "services/AdvertiseManager.h"

#include <cstdio>

#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/SpriteCatalog.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "logging/DebugLog.h"
#include "services/NativeAdBinder.h"
#include "services/ServicesSettings.h"

namespace Veldane::Core {

AdvertiseManager* AdvertiseManager::instance = nullptr;

void AdvertiseManager::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH,
                           [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                               Engine::GameObject& o = w.CreateObject("AdvertiseManager", parent);
                               o.AddComponent<AdvertiseManager>();
                               return o;
                           });
    if (!world.HasTemplate(NativeAdBinder::TEMPLATE_PATH)) NativeAdBinder::RegisterTemplate(world);
}

void AdvertiseManager::Awake() {
    const ServicesSettings& settings = ServicesSettings::Current();
    // With no advert provider, no request is ever filled: videos fail as they do offline.
    shared.fill = settings.ads != AdsKind::None;
    shared.videoSeconds = static_cast<float>(settings.videoSeconds);
    // The house entries are filled before any early return, because Update and the counters use
    // them without a null check.
    house[ADTYPE_SECONDARY] = std::make_unique<HouseAdNetwork>(&shared, settings.secondary, 0xAD0);
    house[ADTYPE_PRIMARY] = std::make_unique<HouseAdNetwork>(&shared, settings.primary, 0xAD1);
    house[ADTYPE_VIDEO] = std::make_unique<HouseAdNetwork>(&shared, settings.video, 0xAD2);
    if (!Core::ClaimSingleton(*this, instance)) {
        // Marks a second manager, which asks for no adverts and must not clear the instance
        // pointer when it is destroyed.
        duplicate = true;
        return;
    }
    if (!ProtectedSettingsStore::HasKey("NoAds")) ProtectedSettingsStore::SetString("NoAds", "False");
    if (CheckNoAds()) {
        isInit = true;  // no network is contacted at all
        return;
    }
    RequestNativeAd();
    // A new player meets the banner first; everyone else the between-levels advert and videos first.
    const bool newPlayer = ProtectedSettingsStore::GetInt("next_level") < 2;
    // Only the banner's place in the request order differs: with next_level at 0 or 1 it goes
    // before the others, otherwise after them.
    if (newPlayer) Request(banner, "banner");
    Request(interstitial, "interstitial");
    for (int type : {ADTYPE_PRIMARY, ADTYPE_SECONDARY, ADTYPE_VIDEO}) {
        requests.emplace_back("reward");
        house[type]->Load();
    }
    if (!newPlayer) Request(banner, "banner");
    isInit = true;
}

void AdvertiseManager::OnDestroy() {
    if (!duplicate && instance == this) instance = nullptr;
}

// Reads the stored choice afresh and, when adverts are off, invokes onNoAdsAction on each call, so
// its listeners must bear being told more than once.
bool AdvertiseManager::CheckNoAds() {
    noAds = ProtectedSettingsStore::GetString("NoAds") == "True";
    if (noAds) onNoAdsAction.Invoke();
    return noAds;
}

void AdvertiseManager::SetNoAds() {
    // Set before HideBanner and the listeners run, so that anything they trigger already sees
    // adverts as off and Request turns it away.
    noAds = true;
    ProtectedSettingsStore::SetString("NoAds", "True");
    ProtectedSettingsStore::Save();
    HideBanner(true);
    onNoAdsAction.Invoke();
}

void AdvertiseManager::Request(Slot& slot, const char* what) {
    // A slot holds one advert or one pending request at a time, which makes repeated calls
    // harmless. Without a provider nothing is even counted as requested.
    if (slot.loaded || slot.loading || noAds || !shared.fill) return;
    requests.emplace_back(what);
    slot.loading = true;
    // All slots borrow the primary network's delay and fill rate.
    slot.left = static_cast<float>(house[ADTYPE_PRIMARY]->rates.delaySeconds);
    // With no delay the request is settled inside this call, so ShowBanner can show the banner
    // straight away.
    if (slot.left <= 0.0f) AdvanceSlot(slot, 0.0f);
}

// Returns true just once, in the step that settles the request, whether it was filled or refused,
// so callers must check loaded as well. With 0.5 s left and steps of 0.2 s, it settles on the
// third step.
bool AdvertiseManager::AdvanceSlot(Slot& slot, float dt) {
    if (!slot.loading) return false;
    slot.left -= dt;
    if (slot.left > 0.0f) return false;
    slot.loading = false;
    slot.loaded = shared.fill && house[ADTYPE_PRIMARY]->Chance(house[ADTYPE_PRIMARY]->rates.fillRate);
    return true;
}

void AdvertiseManager::SetNetworks(std::vector<RewardVideoNetwork*> list) {
    // The pointers are not owned, and Update uses each one every frame, so the networks must
    // outlive their place in this list. An empty list brings the house networks back.
    networks = std::move(list);
    // The old position may lie past the end of the new list or mean another network, so the
    // rotation starts over.
    rewardShowType = 0;
}

void AdvertiseManager::SetNetworkRates(const AdNetworkSettings& rates) {
    for (auto& network : house) network->rates = rates;
}

int AdvertiseManager::shownVideoCount() const {
    int n = 0;
    for (const auto& network : house) n += network->shownCount();
    return n;
}

void AdvertiseManager::SkipVideo() {
    for (auto& network : house) network->Skip();
}

int AdvertiseManager::NetworkCount() const {
    return networks.empty() ? NETWORK_COUNT : static_cast<int>(networks.size());
}

RewardVideoNetwork& AdvertiseManager::Network(int index) {
    // The house array is used while no list has been set; in both cases the index wraps round.
    if (networks.empty()) return *house[index % NETWORK_COUNT];
    return *networks[static_cast<size_t>(index % NetworkCount())];
}

void AdvertiseManager::StartAdvertiseReward(std::function<void(AdResult)> onResult) {
    AdvertiseManager* self = instance;
    if (!self) {
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    if (self->noAds) {
        // With adverts turned off the caller is told at once that the video was finished, so
        // whatever it grants for watching still comes.
        if (onResult) onResult(AdResult::Finished);
        return;
    }
    if (self->showRoutine) {
        // One video at a time: a second request while one plays is refused, not queued.
        Logging::DebugLog::Warning("reward video requested while another is showing");
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    if (self->onStartAdReward) self->onStartAdReward();
    // Kept in the manager because the answer comes frames later, when the routine ends.
    self->onResult = std::move(onResult);
    self->showRoutine = self->StartRoutine(self->ShowRewardRoutine());
}

// Tries the networks in turn from where the last video left off. One that is not ready is told to
// load and the next gets its chance after a wait. The routine then stays until a result is in,
// clears its state and calls the caller back last.
Engine::Routine AdvertiseManager::ShowRewardRoutine() {
    isShowResult = false;
    showing = nullptr;
    int failures = 0;
    while (!showing && !isShowResult) {
        RewardVideoNetwork& network = Network(rewardShowType);
        if (network.IsReady()) {
            network.Show();
            showing = &network;
            break;
        }
        network.Load();
        rewardShowType = (rewardShowType + 1) % NetworkCount();
        ++failures;
        // With maxAdCallCount at 3, the first two misses each wait wfsDelay and the third reports
        // Failed without waiting. The count covers misses over all networks, so a short list may
        // be gone through more than once.
        if (failures < maxAdCallCount) {
            if (ResourceManager::instance) ResourceManager::instance->CreateLoadingUI();
            co_await Engine::WaitRealSeconds{wfsDelay};
        } else {
            showResult = AdResult::Failed;
            isShowResult = true;
        }
    }
    // Reached after success and failure alike, so the loading display never outlasts the search.
    if (ResourceManager::instance) ResourceManager::instance->HideLoading();
    // Other networks draw their own videos; the house ones are drawn here.
    bool drawn = false;
    for (auto& network : house) drawn = drawn || showing == network.get();
    if (drawn && showing->IsShowing()) {
        // The running index wraps round the list, so successive videos show successive promotions.
        const auto& videos = HousePromotions::Shipped().videos;
        SetOverlay(true, &videos[static_cast<size_t>(videoIndex++) % videos.size()], "video");
    }
    while (!isShowResult) co_await Engine::NextFrame{};
    SetOverlay(false, nullptr, "");
    // The next request begins with the following network. After a failed search showing is null
    // and the loop has already moved on.
    if (showing) rewardShowType = (rewardShowType + 1) % NetworkCount();
    showing = nullptr;
    // Cleared before the callback runs, so a callback may ask for another video without being
    // refused as a second one.
    showRoutine = {};
    if (onEndAdReward) onEndAdReward();
    std::function<void(AdResult)> callback;
    // The swap empties the member first; a callback that starts a new request stores its own there
    // and must not have it wiped.
    callback.swap(onResult);
    if (callback) callback(showResult);
}

void AdvertiseManager::Update() {
    // Unscaled time keeps adverts and their countdowns going while the game is paused or slowed.
    const float dt = world().time().unscaledDeltaTime;
    for (auto& network : house) network->Advance(dt);
    for (RewardVideoNetwork* network : networks) network->Advance(dt);
    // Hands the outcome to ShowRewardRoutine, which is waiting on isShowResult. Once a result is
    // held, the network is not asked again.
    if (showing && !isShowResult && showing->TakeResult(showResult)) isShowResult = true;
    AdvanceSlot(interstitial, dt);
    // A banner that was wanted before it had loaded appears here, in the frame its request is
    // filled.
    if (AdvanceSlot(banner, dt) && banner.loaded) RefreshBanner();
    if (AdvanceSlot(native, dt) && native.loaded) nativeAssetsLeft = 6;  // image, icon, logo, three texts
    // Comes down by one each Update, starting in the frame it is set: 6 reads as 5 after that
    // frame and reaches 0 on the sixth.
    if (nativeAssetsLeft > 0) --nativeAssetsLeft;
    if (showing && overlayCountdown && showing->IsShowing()) {
        float left = 0.0f;
        for (auto& network : house)
            if (showing == network.get()) left = network->remainingSeconds();
        char text[48];
        // Adding 0.999 rounds up to whole seconds: 4.2 s left shows 5, exactly 4 s shows 4, and 1
        // stays up until almost the end.
        std::snprintf(text, sizeof text, "Reward in %d", static_cast<int>(left + 0.999f));
        overlayCountdown->text = text;
    }
    if (interstitialLeft > 0.0f) {
        interstitialLeft -= dt;
        if (overlayCountdown) {
            char text[48];
            std::snprintf(text, sizeof text, "Closes in %d", static_cast<int>(interstitialLeft + 0.999f));
            overlayCountdown->text = text;
        }
        if (interstitialLeft <= 0.0f) {
            interstitialLeft = 0.0f;
            // The overlay goes before the callback runs, so the scene change it may start is not
            // covered. The callback is moved out first, leaving onAdClosed free for a new one.
            SetOverlay(false, nullptr, "");
            std::function<void()> closed;
            closed.swap(onAdClosed);
            if (closed) closed();
            // The advert just shown used up the slot, so the next one is requested now to be ready
            // in time.
            Request(interstitial, "interstitial");
        }
    }
}

// Decides by chance, with limits on streaks. After one showing the odds are one in two, and after
// two in a row the answer is no. After one pass they are one in two, and after two passes the
// answer is yes. With both counters at zero they are one in three.
bool AdvertiseManager::SetRateShowInterstitial() {
    const int s = interstitialShowCount;
    const int p = interstitialPassCount;
    bool show = false;
    if (s >= 2)
        show = false;
    else if (s == 1)
        show = random().Range(2) == 0;
    else if (p == 0)
        show = random().Range(3) == 0;
    else if (p == 1)
        show = random().Range(2) == 0;
    else
        show = true;
    if (show) {
        // Each answer raises its own counter and zeroes the other, so at most one of the two is
        // above zero after a call.
        ++interstitialShowCount;
        interstitialPassCount = 0;
    } else {
        ++interstitialPassCount;
        interstitialShowCount = 0;
    }
    return show;
}

void AdvertiseManager::ShowInterstitial(std::function<void()> closed) {
    if (noAds) return;
    // Kept until the countdown in Update reaches zero, or run a few lines below when there is
    // nothing to show.
    onAdClosed = std::move(closed);
    const float seconds = shared.interstitialSeconds;
    if (!interstitial.loaded || seconds <= 0.0f) {
        // None loaded: ask for the next one and never hold up the scene change.
        if (!interstitial.loaded) Request(interstitial, "interstitial");
        std::function<void()> run;
        run.swap(onAdClosed);
        if (run) run();
        return;
    }
    // Showing uses the advert up. Setting interstitialLeft then starts the countdown in Update,
    // which closes the overlay and asks for the next one.
    interstitial.loaded = false;
    interstitialLeft = seconds;
    ++interstitialCount;
    const auto& list = HousePromotions::Shipped().interstitials;
    SetOverlay(true, &list[static_cast<size_t>(interstitialIndex++) % list.size()], "interstitial");
}

// --- the native advert ---------------------------------------------------------------------------

void AdvertiseManager::LoadNativeAd() {
    if (noAds) return;
    // The current advert is dropped first, because Request turns away a slot that is already
    // loaded.
    native.loaded = false;
    nativeAssetsLeft = 0;
    RequestNativeAd();
}

void AdvertiseManager::RequestNativeAd() {
    if (isLoadedNativeAd() || native.loading) return;
    Request(native, "native");
    // Each request moves on to the next promotion, and clearing the flag below makes
    // ImgTexSizeDelta measure the new picture.
    ++nativeIndex;
    setImgTexSize = false;
}

const HousePromotion* AdvertiseManager::nativeAd() const {
    if (!native.loaded) return nullptr;
    const auto& list = HousePromotions::Shipped().natives;
    // An index still below zero counts as the first promotion; larger ones wrap round the list.
    return &list[static_cast<size_t>(nativeIndex < 0 ? 0 : nativeIndex) % list.size()];
}

Engine::Vec2 AdvertiseManager::ImgTexSizeDelta(Engine::Vec2 view) {
    // Worked out on the first call after a request and then reused, so later calls get the same
    // size even for another view.
    if (!setImgTexSize) {
        const HousePromotion* ad = nativeAd();
        const SpriteInfo* info = ad ? SpriteCatalog::Get().Find(ad->image) : nullptr;
        // A picture missing from the catalogue is treated as being the size of the view.
        const Engine::Vec2 texture = info ? info->size : view;
        imgTexSizeDelta = NativeAdBinder::FitImage(view, texture);
        setImgTexSize = true;
    }
    return imgTexSizeDelta;
}

void AdvertiseManager::OnNativeAdClicked(int /*index*/) {
    const HousePromotion* ad = nativeAd();
    if (!ad) return;
    // Counts clicks on promotions without an action too; only the others are passed on.
    ++nativeClicks;
    if (onPromotionAction && ad->action != "none") onPromotionAction(ad->action);
}

// --- the banner ------------------------------------------------------------------------------

void AdvertiseManager::StartBanner() {
    if (instance) instance->ShowBanner();
}

void AdvertiseManager::ShowBanner() {
    if (noAds || bannerShowType != 1) return;
    // Remembered even when nothing is loaded yet, so that Update can show the banner once its
    // request is filled.
    bannerWanted = true;
    if (!banner.loaded) Request(banner, "banner");
    RefreshBanner();
}

void AdvertiseManager::HideBanner(bool isDestroy) {
    bannerWanted = false;
    // Without isDestroy the loaded banner is kept and can be shown again without a new request.
    if (isDestroy) banner.loaded = false;
    RefreshBanner();
}

bool AdvertiseManager::isBannerShowing() const {
    return bannerView && bannerView->activeSelf();
}

void AdvertiseManager::RefreshBanner() {
    const bool visible = bannerWanted && banner.loaded && !noAds;
    // Hiding a banner that was never built needs no work, so its objects are made only when first
    // shown.
    if (!visible && !bannerView) return;
    BuildBanner();
    // The promotion changes only when the banner goes from hidden to shown; further calls while it
    // is up leave it alone.
    if (visible && !bannerView->activeSelf()) {
        // Each showing brings the next promotion.
        const auto& list = HousePromotions::Shipped().banners;
        const HousePromotion& p = list[static_cast<size_t>(bannerIndex++) % list.size()];
        bannerImage->sprite = p.image;
        bannerHeadline->text = p.headline;
        bannerBody->text = p.body;
        bannerAction->text = p.callToAction;
        // Turns off the label's parent object rather than just the label, so a promotion without
        // an action offers nothing to press.
        bannerAction->gameObject().transform().parent()->gameObject().SetActive(p.action != "none");
        bannerActionName = p.action;
    }
    bannerView->SetActive(visible);
}

void AdvertiseManager::BuildBanner() {
    if (bannerView) return;
    Engine::World& w = world();
    bannerView = &w.CreateObject("AdvertBanner", &gameObject());
    auto& canvas = bannerView->AddComponent<Engine::Canvas>();
    canvas.sortOrder = 800;  // above the scenes and their popups, below a playing video
    // A slim strip on the bottom edge: presses on it reach the level below, except on its button.
    Engine::GameObject& strip = UiKit::MakeRect(w, *bannerView, "Strip", {0.0f, 0.0f}, {1.0f, 0.0f},
                                                {0, BANNER_HEIGHT * 0.5f}, {0, BANNER_HEIGHT});
    UiKit::AddImage(strip, "panel_dark").raycastTarget = false;
    bannerImage = UiKit::MakeImage(w, strip, "Image", "", {-308, 0}, {64, 64}).GetComponent<Engine::Image>();
    bannerImage->raycastTarget = false;
    auto& headline = UiKit::MakeLabel(w, strip, "Headline", "", {-30, 14}, {420, 34}, 26, UiKit::GOLD, true);
    bannerHeadline = headline.GetComponent<Engine::Text>();
    bannerHeadline->alignment = Engine::TextAlign::Left;
    auto& body = UiKit::MakeLabel(w, strip, "Body", "", {-30, -16}, {420, 28}, 19, UiKit::CREAM);
    bannerBody = body.GetComponent<Engine::Text>();
    bannerBody->alignment = Engine::TextAlign::Left;
    UiKit::MakeLabel(w, strip, "AdMark", "Ad", {-348, 24}, {30, 22}, 16, UiKit::CREAM);
    Engine::GameObject& action = UiKit::MakeTextButton(w, strip, "BannerAction", "button_green", "", {284, 0},
                                                       {130, 58}, [this] {
                                                           // Reads bannerActionName at the time of the press,
                                                           // so this one handler serves whichever promotion is
                                                           // showing.
                                                           if (onPromotionAction) onPromotionAction(bannerActionName);
                                                       },
                                                       24);
    bannerAction = action.GetComponentInChildren<Engine::Text>();
    // Must start hidden: RefreshBanner fills in a promotion only when it finds the view inactive.
    bannerView->SetActive(false);
}

// --- the advert on screen ----------------------------------------------------------------------

void AdvertiseManager::BuildOverlay() {
    if (overlay) return;
    Engine::World& w = world();
    overlay = &w.CreateObject("AdvertOverlay", &gameObject());
    auto& canvas = overlay->AddComponent<Engine::Canvas>();
    canvas.sortOrder = 900;  // above every scene and its popups
    Engine::GameObject& dim = UiKit::MakeStretch(w, *overlay, "Backdrop");
    UiKit::AddImage(dim, "",
                    Engine::Color::Hex(0x04101C, 0.94f));  // takes every press while the advert shows
    Engine::GameObject& panel = UiKit::MakeCentered(w, *overlay, "Panel", {0, 40}, {600, 700});
    UiKit::AddImage(panel, "panel_popup").raycastTarget = false;
    overlayImage = UiKit::MakeImage(w, panel, "Picture", "pellara_cheer", {0, 90}, {300, 300})
                       .GetComponent<Engine::Image>();
    Engine::GameObject& title = UiKit::MakeLabel(w, panel, "Title", "", {0, 290}, {540, 60}, 34, UiKit::INK);
    overlayTitle = title.GetComponent<Engine::Text>();
    overlayPitch = UiKit::MakeLabel(w, panel, "Pitch", "", {0, -110}, {540, 50}, 24, UiKit::INK)
                       .GetComponent<Engine::Text>();
    Engine::GameObject& count =
        UiKit::MakeLabel(w, panel, "Countdown", "", {0, -200}, {540, 50}, 34, UiKit::INK);
    overlayCountdown = count.GetComponent<Engine::Text>();
    skipButton = &UiKit::MakeTextButton(
        w, *overlay, "Skip", "button_grey", "Skip", {250, 560}, {170, 80}, [this] { SkipVideo(); }, 32);
    overlay->SetActive(false);
}

void AdvertiseManager::SetOverlay(bool visible, const HousePromotion* promotion, const char* kind) {
    // Hiding before anything was shown returns early, so the overlay is not built just to be
    // switched off.
    if (!visible && !overlay) return;
    BuildOverlay();
    overlay->SetActive(visible);
    // A null promotion, as passed when hiding, leaves the previous texts and picture in place.
    if (promotion) {
        overlayTitle->text = promotion->headline;
        overlayPitch->text = promotion->body;
        overlayImage->sprite = promotion->image;
    }
    // Only a video can be skipped; the between-levels advert closes by itself.
    if (skipButton) skipButton->SetActive(visible && std::string(kind) == "video");
}

}  // namespace Veldane::Core
