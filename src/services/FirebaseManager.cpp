#include "services/FirebaseManager.h"

#include "services/LevelStatsStore.h"

namespace Veldane::Core {

namespace {
LevelStatsStore* installed = nullptr;
StatsOutboxListener* listener = nullptr;

LevelStatsStore& Fallback() {
    static std::unique_ptr<LevelStatsStore> memory = LevelStatsStore::InMemory();
    return *memory;
}
}  // namespace

FirebaseManager& FirebaseManager::Instance() {
    static FirebaseManager manager;
    return manager;
}

std::string FirebaseManager::NodePath(int level, const char* kind) {
    return std::string(fireSub) + "/" + std::to_string(level) + "/" + kind;
}

LevelStatsStore* FirebaseManager::SetStore(LevelStatsStore* store) {
    LevelStatsStore* previous = installed;
    installed = store;
    return previous;
}

LevelStatsStore& FirebaseManager::Store() { return installed ? *installed : Fallback(); }

StatsOutboxListener* FirebaseManager::SetListener(StatsOutboxListener* next) {
    StatsOutboxListener* previous = listener;
    listener = next;
    return previous;
}

void FirebaseManager::Increment(int level, const char* kind) {
    // A failed commit is logged by the store; play goes on either way.
    if (Store().Increment(level, kind) && listener) listener->OnIncrementQueued();
}

void FirebaseManager::UpdateLevelClear(int level, int move, int score) {
    // The moves used and the score are not part of the shared record, so they go no further.
    (void)move;
    (void)score;
    Increment(level, levelClear);
}

void FirebaseManager::UpdateLevelFail(int level) { Increment(level, levelFail); }

void FirebaseManager::UpdateLevelReplay(int level) { Increment(level, levelReplay); }

}  // namespace Veldane::Core
