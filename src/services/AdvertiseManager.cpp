#include "services/AdvertiseManager.h"

#include <cstdio>

#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/Singleton.h"
#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "logging/DebugLog.h"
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
}

void AdvertiseManager::Awake() {
    if (!Core::ClaimSingleton(*this, instance)) {
        duplicate = true;
        return;
    }
    // With no advert provider, no request is ever filled: videos fail as they do offline.
    if (ServicesSettings::Current().ads == AdsKind::None) house.settings.fill = false;
    if (!ProtectedSettingsStore::HasKey("NoAds")) ProtectedSettingsStore::SetString("NoAds", "False");
    CheckNoAds();
    isInit = true;
}

void AdvertiseManager::OnDestroy() {
    if (!duplicate && instance == this) instance = nullptr;
}

bool AdvertiseManager::CheckNoAds() {
    noAds = ProtectedSettingsStore::GetString("NoAds") == "True";
    if (noAds) onNoAdsAction.Invoke();
    return noAds;
}

void AdvertiseManager::SetNoAds() {
    noAds = true;
    ProtectedSettingsStore::SetString("NoAds", "True");
    ProtectedSettingsStore::Save();
    onNoAdsAction.Invoke();
}

void AdvertiseManager::SetNetworks(std::vector<RewardVideoNetwork*> list) {
    networks = std::move(list);
    rewardShowType = 0;
}

int AdvertiseManager::NetworkCount() const {
    return networks.empty() ? 1 : static_cast<int>(networks.size());
}

RewardVideoNetwork& AdvertiseManager::Network(int index) {
    if (networks.empty()) return house;
    return *networks[static_cast<size_t>(index % NetworkCount())];
}

void AdvertiseManager::StartAdvertiseReward(std::function<void(AdResult)> onResult) {
    AdvertiseManager* self = instance;
    if (!self) {
        if (onResult) onResult(AdResult::Failed);
        return;
    }
    if (self->noAds) {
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
    self->onResult = std::move(onResult);
    self->showRoutine = self->StartRoutine(self->ShowRewardRoutine());
}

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
        if (failures < maxAdCallCount) {
            if (ResourceManager::instance) ResourceManager::instance->CreateLoadingUI();
            co_await Engine::WaitRealSeconds{wfsDelay};
        } else {
            showResult = AdResult::Failed;
            isShowResult = true;
        }
    }
    if (ResourceManager::instance) ResourceManager::instance->HideLoading();
    // Other networks draw their own videos; the house one is drawn here.
    if (showing == &house) SetOverlay(true, "Advertisement");
    while (!isShowResult) co_await Engine::NextFrame{};
    SetOverlay(false, "");
    if (showing) rewardShowType = (rewardShowType + 1) % NetworkCount();
    showing = nullptr;
    showRoutine = {};
    if (onEndAdReward) onEndAdReward();
    std::function<void(AdResult)> callback;
    callback.swap(onResult);
    if (callback) callback(showResult);
}

void AdvertiseManager::Update() {
    const float dt = world().time().unscaledDeltaTime;
    for (int i = 0; i < NetworkCount(); ++i) Network(i).Advance(dt);
    if (showing && !isShowResult && showing->TakeResult(showResult)) isShowResult = true;
    if (showing == &house && overlayCountdown) {
        char text[48];
        std::snprintf(text, sizeof text, "Reward in %d", static_cast<int>(house.remainingSeconds() + 0.999f));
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
            SetOverlay(false, "");
            std::function<void()> closed;
            closed.swap(onAdClosed);
            if (closed) closed();
        }
    }
}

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
    onAdClosed = std::move(closed);
    interstitialLeft = house.settings.interstitialSeconds;
    if (interstitialLeft <= 0.0f) {
        interstitialLeft = 0.0f;
        std::function<void()> run;
        run.swap(onAdClosed);
        if (run) run();
        return;
    }
    SetOverlay(true, "A word from our harbour");
}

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
    UiKit::MakeImage(w, panel, "Mascot", "pellara_cheer", {0, 90}, {300, 300});
    Engine::GameObject& title = UiKit::MakeLabel(w, panel, "Title", "", {0, 290}, {540, 60}, 40, UiKit::INK);
    overlayTitle = title.GetComponent<Engine::Text>();
    UiKit::MakeLabel(w, panel, "Pitch", "Veldane: set sail for treasure!", {0, -110}, {540, 50}, 32,
                     UiKit::INK);
    Engine::GameObject& count =
        UiKit::MakeLabel(w, panel, "Countdown", "", {0, -200}, {540, 50}, 34, UiKit::INK);
    overlayCountdown = count.GetComponent<Engine::Text>();
    skipButton = &UiKit::MakeTextButton(
        w, *overlay, "Skip", "button_grey", "Skip", {250, 560}, {170, 80}, [this] { house.Skip(); }, 32);
    overlay->SetActive(false);
}

void AdvertiseManager::SetOverlay(bool visible, const char* title) {
    if (!visible && !overlay) return;
    BuildOverlay();
    overlay->SetActive(visible);
    if (overlayTitle) overlayTitle->text = title;
    // Only a video can be skipped; the between-levels advert closes by itself.
    if (skipButton) skipButton->SetActive(visible && showing == &house);
}

}  // namespace Veldane::Core
