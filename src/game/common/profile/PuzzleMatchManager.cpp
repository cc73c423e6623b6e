/*
 * Builds the persistent manager object and runs it from waking to shutdown. Awake claims the
 * shared instance, loads the configuration and only then fills in the profile's missing keys,
 * because their starting values come from it. Update advances the reward-video cool-down and keeps
 * trying to hook the music fades until the ad manager exists. Booster stock changes go through one
 * callback list per index.
 */
#include "game/common/profile/PuzzleMatchManager.h"

#include <cstdio>

#include "core/AccessibilitySettings.h"
#include "core/FileUtils.h"
#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "services/AdvertiseManager.h"
#include "services/PurchaseStore.h"
#include "core/Singleton.h"
#include "engine/Device.h"
#include "engine/World.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/StarSystem.h"
#include "logging/DebugLog.h"
#include "services/NotificationManager.h"

namespace Veldane::Game::Common {

using Core::ProtectedSettingsStore;

PuzzleMatchManager* PuzzleMatchManager::instance = nullptr;

namespace {
constexpr int kMaxLevelScan = 10000;
}

void PuzzleMatchManager::RegisterTemplate(Engine::World& world) {
    world.RegisterTemplate(TEMPLATE_PATH, [](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& o = w.CreateObject("PuzzleMatchManager", parent);
        // The systems come first so the manager finds them when it wakes.
        o.AddComponent<CoinsSystem>();
        o.AddComponent<StarSystem>();
        o.AddComponent<PuzzleMatchManager>();
        return o;
    });
}

// Counts upward from file 1 and stops at the first gap: with files 1, 2 and 4 the result is 2. The
// scan limit bounds the loop.
int PuzzleMatchManager::CountLevelFiles() {
    int n = 0;
    while (n < kMaxLevelScan && Core::FileUtils::FileExists("Levels/" + std::to_string(n + 1))) ++n;
    return n;
}

void PuzzleMatchManager::Awake() {
    if (!Core::ClaimSingleton(*this, instance)) {
        // Remembered so that OnDestroy of this extra copy neither saves nor sends a reminder.
        duplicate = true;
        return;
    }
    coinsSystem = gameObject().GetComponent<CoinsSystem>();
    starSystem = gameObject().GetComponent<StarSystem>();

    auto config = Core::FileUtils::LoadJsonFile<GameConfiguration>("game_configuration");
    if (config.value) {
        gameConfig = std::move(*config.value);
    } else {
        // The game goes on with the built-in defaults rather than failing to start.
        for (const auto& message : config.errors) Logging::DebugLog::Error(message.ToString());
        Logging::DebugLog::Error("game_configuration unreadable; using defaults");
    }
    // A positive maxLevel set before waking is kept, and the files are not scanned.
    if (maxLevel <= 0) maxLevel = CountLevelFiles();
    CreateMissingKeys();
    // Read after CreateMissingKeys, so a new profile already holds 1 here and starts with
    // vibration on.
    vibrate = ProtectedSettingsStore::GetInt("vibe_enabled") == 1;
    Core::AccessibilitySettings::Apply();
}

void PuzzleMatchManager::CreateMissingKeys() {
    auto create = [](const char* key, int value) {
        // A stored value is left alone, so new configuration defaults do not change an existing
        // profile.
        if (!ProtectedSettingsStore::HasKey(key)) ProtectedSettingsStore::SetInt(key, value);
    };
    create("num_lives", gameConfig.maxLives);
    create("num_coins", gameConfig.initialCoins);
    create("num_stars", gameConfig.initialStars);
    create("num_star_price", gameConfig.initialStarPrice);
    // The maximum price is not a profile key, so it is handed over on each call, even when the
    // other values already exist.
    if (starSystem) starSystem->SetMaxStarPrice(gameConfig.maxStarPrice);
    create("sound_enabled", 1);
    create("music_enabled", 1);
    create("vibe_enabled", 1);
    Core::PurchaseStore::ProfileId();  // a new profile gets its id now (and saves)
    ProtectedSettingsStore::Save();
}

void PuzzleMatchManager::OnDestroy() {
    if (duplicate) return;
    if (instance == this) instance = nullptr;
    ProtectedSettingsStore::Save();
    // The game is closing: a reminder to come back, if the hour is right.
    Core::NotificationManager::instance().SendReconnectionNotification();
}

void PuzzleMatchManager::ToggleVibrate() {
    // The stored value is 0 or 1, so subtracting it from 1 flips it.
    const int now = 1 - ProtectedSettingsStore::GetInt("vibe_enabled");
    ProtectedSettingsStore::SetInt("vibe_enabled", now);
    vibrate = now == 1;
    // The pulse comes only when vibration is switched on.
    if (vibrate) Engine::Device::Current().Vibrate(20);
}

std::string PuzzleMatchManager::FormatCoolTime(int remainingSeconds) {
    char text[32];
    // 125 seconds gives "2 : 05", and the full 180 gives "3 : 00".
    std::snprintf(text, sizeof text, "%d : %02d", remainingSeconds / 60, remainingSeconds % 60);
    return text;
}

std::string PuzzleMatchManager::defaultRemainTimeAdCool() { return FormatCoolTime(static_cast<int>(COOLTIME)); }

void PuzzleMatchManager::OnStartAdCool() {
    cooling = true;
    lastRealtime = static_cast<float>(world().time().realtimeSinceStartup);
    // No real second equals -1, so the first CheckCoolTime that still has time left rewrites the
    // text.
    lastSec = -1;
    remainText = defaultRemainTimeAdCool();
    // Invoked last, so a listener already sees isCool() true and the full time in the text.
    onStartAdCool.Invoke();
}

void PuzzleMatchManager::CheckCoolTime() {
    const float elapsed = static_cast<float>(world().time().realtimeSinceStartup) - lastRealtime;
    if (elapsed >= COOLTIME) {
        // Cleared before the callbacks run, so a listener may start a new cool-down and it stays
        // in force after the return.
        cooling = false;
        onCompleteAdCool.Invoke();
        return;
    }
    const int remaining = static_cast<int>(COOLTIME - elapsed);
    const int s = remaining % 60;
    // The text is rebuilt only when the seconds part changes, not on each frame. At 54.5 seconds
    // elapsed, 125.5 remain, which truncates to 125, so s is 5.
    if (s != lastSec) {
        remainText = FormatCoolTime(remaining);
        lastSec = s;
    }
}

void PuzzleMatchManager::Update() {
    if (cooling) CheckCoolTime();
    if (!adMusicHooked) HookAdMusic();
}

void PuzzleMatchManager::HookAdMusic() {
    Core::AdvertiseManager* ads = Core::AdvertiseManager::instance;
    // The ad manager may not exist yet; the flag stays false and Update tries again on the next
    // frame.
    if (!ads) return;
    // A video has its own sound: the game's music steps aside for it and comes back after.
    ads->onStartAdReward = [] { Core::SceneAudio::Current().FadeMusicDown(); };
    ads->onEndAdReward = [] { Core::SceneAudio::Current().FadeMusicBackUp(); };
    adMusicHooked = true;
}

int PuzzleMatchManager::SubscribeUpdateBoosterAmount(int index, Core::CallbackList<int>::Callback cb) {
    // Valid indices are 0 to 3; any other subscribes nothing and returns 0.
    if (index < 0 || index >= static_cast<int>(onUpdateBoosterAmount.size())) return 0;
    return onUpdateBoosterAmount[static_cast<size_t>(index)].Subscribe(std::move(cb));
}

void PuzzleMatchManager::UnSubscribeUpdateBoosterAmount(int index, int token) {
    if (index < 0 || index >= static_cast<int>(onUpdateBoosterAmount.size())) return;
    onUpdateBoosterAmount[static_cast<size_t>(index)].Unsubscribe(token);
}

void PuzzleMatchManager::ExecuteUpdateBoosterAmount(int index, int amount) {
    if (index < 0 || index >= static_cast<int>(onUpdateBoosterAmount.size())) return;
    onUpdateBoosterAmount[static_cast<size_t>(index)].Invoke(amount);
}

}  // namespace Veldane::Game::Common
