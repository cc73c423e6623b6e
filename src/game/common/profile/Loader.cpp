#include "game/common/profile/Loader.h"

#include "core/LogHost.h"
#include "core/ProtectedSettingsStore.h"
#include "define/Version.h"
#include "engine/World.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "services/NotificationManager.h"

namespace Veldane::Game::Common {

namespace {
// The play constants' build version code is never assigned, so it is always 0.
constexpr int kBuildVersionCode = 0;
}  // namespace

std::string Loader::BuildVersionText() { return std::string(Define::BuildVersion()) + std::to_string(kBuildVersionCode); }

void Loader::Awake() {
    // The logging facade first, so whatever the scene logs has its tags and time stamps.
    Core::LogHost::Ensure(world());
    // Once a run: the reminders' channel, and clearing the tray when a reminder opened the game.
    Core::NotificationManager::instance().Start();
    // The tween manager is made with room for 200 tweens with the world, and the vibration
    // stand-in is ready from start-up, so both are in place before any scene runs.
    const std::string version = BuildVersionText();
    if (Core::ProtectedSettingsStore::GetString("buildVersion") != version)
        Core::ProtectedSettingsStore::SetString("buildVersion", version);
    if (!PuzzleMatchManager::instance) {
        if (!world().HasTemplate(PuzzleMatchManager::TEMPLATE_PATH)) PuzzleMatchManager::RegisterTemplate(world());
        world().Instantiate(PuzzleMatchManager::TEMPLATE_PATH);
    }
}

}  // namespace Veldane::Game::Common
