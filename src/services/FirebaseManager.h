#pragma once
#include <memory>
#include <string>

namespace Veldane::Core {

class LevelStatsStore;

// Something that sends queued increments on; told when one was queued.
class StatsOutboxListener {
public:
    virtual ~StatsOutboxListener() = default;
    virtual void OnIncrementQueued() = 0;
};

// The level statistics: how often each level was won ("Clear"), ended with no moves left
// ("Fail") and restarted from the pause menu ("Replay"). It keeps the design's name, but what it
// talks to is the player's own "stats.db" (LevelStatsStore); from there a drain sends every
// increment, exactly once, to the shared PostgreSQL server the operator configured, if any.
// Created on first use; until a store is installed it counts into one in memory. Main thread.
class FirebaseManager {
public:
    static constexpr const char* fireSub = "fire";
    static constexpr const char* levelClear = "Clear";
    static constexpr const char* levelFail = "Fail";
    static constexpr const char* levelReplay = "Replay";

    static FirebaseManager& Instance();

    // Whether the coming result is a first, unassisted attempt: set when a level is loaded,
    // cleared by a booster, a continue or an advert's help. Nothing in the game reads it yet.
    bool isPureRecordClear = false;

    // `move` (the moves used) and `score` are accepted and not stored.
    void UpdateLevelClear(int level, int move, int score);
    void UpdateLevelFail(int level);
    void UpdateLevelReplay(int level);

    // "fire/12/Clear": the counter's name, as the logs show it.
    static std::string NodePath(int level, const char* kind);

    // Installs `store` (not owned; must outlive its use), or the one in memory again for nullptr;
    // returns the previous one.
    static LevelStatsStore* SetStore(LevelStatsStore* store);
    static LevelStatsStore& Store();
    // Told after every increment (the server drain); not owned; null for none.
    static StatsOutboxListener* SetListener(StatsOutboxListener* listener);

private:
    FirebaseManager() = default;
    void Increment(int level, const char* kind);
};

}  // namespace Veldane::Core
