#pragma once
#include <string_view>
#include <vector>

#include "game/common/board/BoardSoundPlayer.h"

namespace Veldane::Game::Common {

// The board's sound queue: board work queues sounds by name while it resolves a step, each name
// once, and flushes them at step boundaries, so one board step sounds each key once however many
// pieces caused it. Names are string literals (the queue keeps the views), so queuing never
// allocates once the lists are warm.
class BoardSounds {
public:
    BoardSounds();

    void SetPlayer(BoardSoundPlayer* player) { target = player; }  // non-owning; null drops every sound
    BoardSoundPlayer* player() const { return target; }

    void PlaySound(std::string_view soundName);
    void StopSound(std::string_view soundName);
    // Queues a key unless it is already queued.
    void AddKeepSoundKey(std::string_view soundKey);
    // Queues a delayed key unless that key is already queued with a delay.
    void AddKeepDelaySoundKey(std::string_view soundKey, float delaySeconds);
    // With no immediate key queued nothing happens (delayed keys wait). Otherwise plays every
    // queued key once, the last queued first, then starts every delayed key with its delay.
    void PlayKeepSounds();

    bool IsQueued(std::string_view soundKey) const;
    const std::vector<std::string_view>& queued() const { return keepSoundKeyList; }

private:
    struct DelayedKey {
        std::string_view key;
        float delay;
    };
    BoardSoundPlayer* target = nullptr;
    std::vector<std::string_view> keepSoundKeyList;
    std::vector<DelayedKey> keepSoundKeyDict;
};

// Keeps every sound it is asked to play, in order (tests).
class RecordingSoundPlayer final : public BoardSoundPlayer {
public:
    struct Played {
        std::string_view name;
        float delay;
    };
    void PlaySound(std::string_view name) override { played.push_back({name, 0.0f}); }
    void PlayDelay(float delaySeconds, std::string_view name) override {
        played.push_back({name, delaySeconds});
    }
    void StopSound(std::string_view name) override { stopped.push_back(name); }
    int Count(std::string_view name) const;

    std::vector<Played> played;
    std::vector<std::string_view> stopped;
};

}  // namespace Veldane::Game::Common
