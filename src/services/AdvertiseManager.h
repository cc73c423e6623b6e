#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CallbackList.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "services/AdResult.h"
#include "services/HouseAdNetwork.h"
#include "services/HousePromotions.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Core {

// The persistent advertising service: reward videos tried across the three networks with
// retries, the between-levels advert and its frequency rule, the banner while a level is played,
// the native advert for popups, and the purchased removal of adverts. The networks are the game's
// own house networks, serving its promotions, unless others are installed.
class AdvertiseManager : public Engine::Component {
public:
    static AdvertiseManager* instance;
    static constexpr const char* TEMPLATE_PATH = "AdvertiseManager";
    // The reward networks, in the order the rotation tries them.
    static constexpr int ADTYPE_SECONDARY = 0;
    static constexpr int ADTYPE_PRIMARY = 1;
    static constexpr int ADTYPE_VIDEO = 2;
    static constexpr int NETWORK_COUNT = 3;

    bool noAds = false;
    bool isInit = false;
    int rewardShowType = 0;  // the network tried first for the next video
    int bannerShowType = 1;  // 1: the banner comes from the primary network (the only one shown)
    int maxAdCallCount = 3;  // attempts per reward request
    float wfsDelay = 1.0f;   // seconds between attempts
    int interstitialShowCount = 0;
    int interstitialPassCount = 0;
    std::function<void()> onStartAdReward;  // before a reward video
    std::function<void()> onEndAdReward;    // after its result
    CallbackList<> onNoAdsAction;
    // What a press on a promotion does ("shop"); the scene on screen installs it.
    std::function<void(const std::string& action)> onPromotionAction;
    Engine::Random* randomSource = nullptr;  // the game's random source; none: the manager's own

    // The one entry for every reward video: `onResult` gets Failed, Skipped or Finished. With
    // adverts removed it is Finished at once; without a manager, Failed at once.
    static void StartAdvertiseReward(std::function<void(AdResult)> onResult);

    // Reads "NoAds"; when adverts are removed, runs the no-ads callbacks.
    bool CheckNoAds();
    void SetNoAds();
    int SubscribeNoAdsAction(CallbackList<>::Callback callback) {
        return onNoAdsAction.Subscribe(std::move(callback));
    }
    void UnSubscribeNoAdsAction(int token) { onNoAdsAction.Unsubscribe(token); }

    // Whether this between-levels chance shows an advert: never three shows or three skips in a row.
    bool SetRateShowInterstitial();
    // Shows the between-levels advert and runs `onAdClosed` when it closes; with none loaded it
    // asks for one and runs `onAdClosed` at once; nothing with adverts removed.
    void ShowInterstitial(std::function<void()> onAdClosed);

    // The banner while a level is played: StartBanner/ShowBanner show it (once loaded, unless
    // adverts are removed), HideBanner hides it and, with `isDestroy`, drops it. It is a strip of
    // BANNER_HEIGHT canvas units along the bottom edge, over everything else.
    static constexpr float BANNER_HEIGHT = 76.0f;
    static void StartBanner();
    void ShowBanner();
    void HideBanner(bool isDestroy);
    bool isBannerShowing() const;
    bool isBannerLoaded() const { return banner.loaded; }

    // The native advert shown in popups ("UI/NativeBanner").
    bool isLoadedNativeAd() const { return native.loaded && nativeAssetsLeft == 0; }
    void LoadNativeAd();
    void RequestNativeAd();
    const HousePromotion* nativeAd() const;
    // The fitted size of the native main picture in a view of `view`, computed once per advert.
    Engine::Vec2 ImgTexSizeDelta(Engine::Vec2 view);
    void OnNativeAdClicked(int index);
    int nativeClickCount() const { return nativeClicks; }

    // The house networks and what they share.
    HouseAdSettings& houseSettings() { return shared; }
    HouseAdNetwork& houseNetwork(int type = ADTYPE_PRIMARY) { return *house[type % NETWORK_COUNT]; }
    void SetNetworkRates(const AdNetworkSettings& rates);
    int shownVideoCount() const;
    void SkipVideo();
    // Replaces the networks tried in turn (non-owning; they must outlive the manager). Empty: the house ones.
    void SetNetworks(std::vector<RewardVideoNetwork*> list);
    bool isShowingReward() const { return static_cast<bool>(showRoutine); }
    bool isShowingInterstitial() const { return interstitialLeft > 0.0f; }
    int interstitialsShown() const { return interstitialCount; }
    // Every request made, in order ("banner", "interstitial", "reward", "native"), for checks.
    const std::vector<std::string>& requestLog() const { return requests; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    // One advert format of the primary network: asked for, answered after the network's delay.
    struct Slot {
        bool loaded = false;
        bool loading = false;
        float left = 0.0f;
    };
    void Request(Slot& slot, const char* what);
    bool AdvanceSlot(Slot& slot, float dt);  // true when a request was just answered
    Engine::Routine ShowRewardRoutine();
    RewardVideoNetwork& Network(int index);
    int NetworkCount() const;
    Engine::Random& random() { return randomSource ? *randomSource : ownRandom; }
    void BuildOverlay();
    void SetOverlay(bool visible, const HousePromotion* promotion, const char* kind);
    void BuildBanner();
    void RefreshBanner();

    HouseAdSettings shared;
    std::unique_ptr<HouseAdNetwork> house[NETWORK_COUNT];
    std::vector<RewardVideoNetwork*> networks;
    Engine::Random ownRandom{0xAD};
    std::function<void(AdResult)> onResult;
    Engine::RoutineHandle showRoutine;
    RewardVideoNetwork* showing = nullptr;
    AdResult showResult = AdResult::Failed;
    bool isShowResult = false;
    float interstitialLeft = 0.0f;
    int interstitialCount = 0;
    std::function<void()> onAdClosed;
    bool duplicate = false;
    Slot interstitial;
    Slot banner;
    Slot native;
    bool bannerWanted = false;
    int nativeAssetsLeft = 0;  // the assets are collected one a frame
    int bannerIndex = 0;
    int nativeIndex = -1;
    int videoIndex = 0;
    int interstitialIndex = 0;
    int nativeClicks = 0;
    Engine::Vec2 imgTexSizeDelta{};
    bool setImgTexSize = false;
    std::vector<std::string> requests;
    // The advert on screen: a canvas above everything, with a countdown and a skip button.
    Engine::GameObject* overlay = nullptr;
    Engine::Text* overlayTitle = nullptr;
    Engine::Text* overlayPitch = nullptr;
    Engine::Image* overlayImage = nullptr;
    Engine::Text* overlayCountdown = nullptr;
    Engine::GameObject* skipButton = nullptr;
    // The banner: a strip at the foot of the screen, above the scene and below the video.
    Engine::GameObject* bannerView = nullptr;
    Engine::Image* bannerImage = nullptr;
    Engine::Text* bannerHeadline = nullptr;
    Engine::Text* bannerBody = nullptr;
    Engine::Text* bannerAction = nullptr;
    std::string bannerActionName;  // what the banner's button does
};

}  // namespace Veldane::Core
