#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/CallbackList.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "services/AdResult.h"
#include "services/HouseAdNetwork.h"

namespace Veldane::Engine {
class World;
class GameObject;
class Text;
}  // namespace Veldane::Engine

namespace Veldane::Core {

// The persistent advertising service: reward videos tried across the networks with retries, the
// between-levels advert and its frequency rule, and the purchased removal of adverts. Adverts come
// from the game's own house network unless other networks are installed.
class AdvertiseManager : public Engine::Component {
public:
    static AdvertiseManager* instance;
    static constexpr const char* TEMPLATE_PATH = "AdvertiseManager";

    bool noAds = false;
    bool isInit = false;
    int rewardShowType = 0;  // the network tried first for the next video
    int maxAdCallCount = 3;  // attempts per reward request
    float wfsDelay = 1.0f;   // seconds between attempts
    int interstitialShowCount = 0;
    int interstitialPassCount = 0;
    std::function<void()> onStartAdReward;  // before a reward video
    std::function<void()> onEndAdReward;    // after its result
    CallbackList<> onNoAdsAction;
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
    // Shows the between-levels advert and runs `onAdClosed` when it closes; nothing with adverts removed.
    void ShowInterstitial(std::function<void()> onAdClosed);
    // The house network has no native adverts.
    bool isLoadedNativeAd() const { return false; }

    HouseAdNetwork& houseNetwork() { return house; }
    // Replaces the networks tried in turn (non-owning; they must outlive the manager). Empty: the house one.
    void SetNetworks(std::vector<RewardVideoNetwork*> list);
    bool isShowingReward() const { return static_cast<bool>(showRoutine); }
    bool isShowingInterstitial() const { return interstitialLeft > 0.0f; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void RegisterTemplate(Engine::World& world);

private:
    Engine::Routine ShowRewardRoutine();
    RewardVideoNetwork& Network(int index);
    int NetworkCount() const;
    Engine::Random& random() { return randomSource ? *randomSource : ownRandom; }
    void BuildOverlay();
    void SetOverlay(bool visible, const char* title);

    HouseAdNetwork house;
    std::vector<RewardVideoNetwork*> networks;
    Engine::Random ownRandom{0xAD};
    std::function<void(AdResult)> onResult;
    Engine::RoutineHandle showRoutine;
    RewardVideoNetwork* showing = nullptr;
    AdResult showResult = AdResult::Failed;
    bool isShowResult = false;
    float interstitialLeft = 0.0f;
    std::function<void()> onAdClosed;
    bool duplicate = false;
    // The advert on screen: a canvas above everything, with a countdown and a skip button.
    Engine::GameObject* overlay = nullptr;
    Engine::Text* overlayTitle = nullptr;
    Engine::Text* overlayCountdown = nullptr;
    Engine::GameObject* skipButton = nullptr;
};

}  // namespace Veldane::Core
