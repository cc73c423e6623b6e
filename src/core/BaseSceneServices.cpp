/*
 * Ties a scene to the saved profile, the achievement service, ad results and the native banner.
 * Counts and progress go through ProtectedSettingsStore by key, so an entry that fails its check
 * reads as its default. The callbacks waiting on an ad are swapped out of their members before
 * they run, so each runs at most once and may set up the next ad itself. The banner is found again
 * by id on each use.
 */
#include <string>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "engine/World.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/tiles/TileEnums.h"
#include "game/popups/AdResultPopup.h"
#include "presentation/TextSetter.h"
#include "services/AdvertiseManager.h"
#include "services/GameServices.h"

namespace Veldane::Core {

namespace {
// Each value needs its own case in AchievementId, which gives an empty id for a number it does not
// know.
constexpr int kAchievementThresholds[] = {10, 50, 100, 200, 300, 400, 500};
}

// addCount is a difference, not the new amount: with 3 stored, a count of 2 saves 5 and passes 5
// on. A negative count takes boosters away.
void BaseScene::SetBoosterAmount(Game::Common::BoosterType boosterType, int addCount) {
    const int index = static_cast<int>(boosterType);
    const std::string key = "num_boosters_" + std::to_string(index);
    const int total = ProtectedSettingsStore::GetInt(key) + addCount;
    ProtectedSettingsStore::SetInt(key, total);
    ProtectedSettingsStore::Save();
    if (auto* manager = Game::Common::PuzzleMatchManager::instance)
        manager->ExecuteUpdateBoosterAmount(index, total);
}

// Having exactly the price is enough: 20 stars open a box priced at 20.
bool BaseScene::CanOpenStarBox() const {
    return ProtectedSettingsStore::GetInt("num_stars") >= ProtectedSettingsStore::GetInt("num_star_price");
}

const char* BaseScene::AchievementId(int threshold) {
    switch (threshold) {
        case 10:
            return "achievement_voyage_10";
        case 50:
            return "achievement_voyage_50";
        case 100:
            return "achievement_voyage_100";
        case 200:
            return "achievement_voyage_200";
        case 300:
            return "achievement_voyage_300";
        case 400:
            return "achievement_voyage_400";
        case 500:
            return "achievement_voyage_500";
        default:
            return "";
    }
}

// A threshold counts once next_level has gone past it: 51 reports 10 and 50, while 50 reports only
// 10. Every success reports all passed thresholds again.
void BaseScene::CheckAchieve(bool success) {
    if (!success) return;
    const int n = ProtectedSettingsStore::GetInt("next_level");
    if (n <= 10) return;
    for (int threshold : kAchievementThresholds)
        if (threshold < n) GameServices::Current().ReportProgress(AchievementId(threshold), 100.0);
}

void BaseScene::HandleAdResult(AdResult result) {
    // What a video grants is never kept past its result, so a later video cannot grant it again.
    std::function<void()> grant;
    grant.swap(adFinishedAction);
    if (result == AdResult::Finished) {
        // A finished ad drops the failure callback without running it, or a later failed ad would
        // run it.
        onFailedAd = nullptr;
        if (grant) grant();
    } else {
        const bool skipped = result == AdResult::Skipped;
        auto* notice = OpenPopupNoBack<Game::Popups::AdResultPopup>(
            "Popups/LoadAdsFailPopUp", [this, skipped](Game::Popups::AdResultPopup& popup) {
                popup.SetTexts(skipped ? "Skip Ads" : "Failed to load",
                               skipped ? "You can't get a reward." : "Please wait and press again.");
                // The failure callback stays in its member until the notice closes, while
                // onReceiveAd below does not wait for that.
                popup.AddOnCloseTweenListener([this] {
                    std::function<void()> failed;
                    failed.swap(onFailedAd);
                    if (failed) failed();
                });
            });
        if (!notice) {
            // The notice could not be shown (one is already up): nobody may wait for it to close.
            std::function<void()> failed;
            failed.swap(onFailedAd);
            if (failed) failed();
        }
    }
    std::function<void()> received;
    received.swap(onReceiveAd);
    if (received) received();
}

void BaseScene::OpenPurchasePopup(int gold) {
    OpenOverPopup<Popup>("Popups/PurchaseCompletePopUp", [gold](Popup& popup) {
        if (auto* setter = popup.gameObject().GetComponentInChildren<Presentation::TextSetter>())
            setter->SetText("+" + std::to_string(gold));
    });
}

Engine::GameObject* BaseScene::nativeBannerObject() const {
    return nativeBannerId ? world().FindById(nativeBannerId) : nullptr;
}

void BaseScene::OpenNativeBanner() {
    AdvertiseManager* ads = AdvertiseManager::instance;
    // The last test keeps a second banner from being made while the first still exists.
    if (!ads || ads->noAds || !ads->isLoadedNativeAd() || nativeBannerObject()) return;
    nativeBanner = CreateUI("UI/NativeBanner");
    nativeBannerId = nativeBanner ? nativeBanner->id() : 0;
}

void BaseScene::CloseNativeBanner() {
    if (Engine::GameObject* banner = nativeBannerObject()) world().Destroy(*banner);
    nativeBanner = nullptr;
    nativeBannerId = 0;
}

}  // namespace Veldane::Core
