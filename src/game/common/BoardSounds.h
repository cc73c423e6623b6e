#pragma once
#include <string_view>
#include <vector>

namespace Veldane::Game::Common {

// Where board sounds end up: the audio player once it is wired, a recorder in tests and the sim.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // `delaySeconds` > 0 asks for a play that many seconds later.
    virtual void Play(std::string_view soundName, float delaySeconds) = 0;
    virtual void Stop(std::string_view soundName) = 0;
};

// The board's sound queue: board work queues sounds by name while it resolves a step, each name
// once, and flushes them at step boundaries, so one board step sounds each key once however many
// pieces caused it. Names are string literals (the queue keeps the pointers), so queuing never
// allocates once the lists are warm.
class BoardSounds {
public:
    BoardSounds();

    void SetSink(SoundSink* sink) { target = sink; }  // non-owning; null drops every sound
    SoundSink* sink() const { return target; }

    void PlaySound(const char* soundName);
    void StopSound(const char* soundName);
    // Queues a key unless it is already queued.
    void AddKeepSoundKey(const char* soundKey);
    // Queues a delayed key unless that key is already queued with a delay.
    void AddKeepDelaySoundKey(const char* soundKey, float delaySeconds);
    // With no immediate key queued nothing happens (delayed keys wait). Otherwise plays every
    // queued key once, the last queued first, then starts every delayed key with its delay.
    void PlayKeepSounds();

    bool IsQueued(std::string_view soundKey) const;
    size_t queuedCount() const { return keepSoundKeyList.size(); }

private:
    struct DelayedKey {
        const char* key;
        float delay;
    };
    SoundSink* target = nullptr;
    std::vector<const char*> keepSoundKeyList;
    std::vector<DelayedKey> keepSoundKeyDict;
};

// Keeps every sound it is asked to play, in order (tests).
class RecordingSoundSink final : public SoundSink {
public:
    struct Played {
        std::string_view name;
        float delay;
    };
    void Play(std::string_view soundName, float delaySeconds) override { played.push_back({soundName, delaySeconds}); }
    void Stop(std::string_view soundName) override { stopped.push_back(soundName); }
    int Count(std::string_view soundName) const;

    std::vector<Played> played;
    std::vector<std::string_view> stopped;
};

}  // namespace Veldane::Game::Common
