/*
 * Passes sounds to the sink at once, or queues them by name until PlayKeepSounds flushes them.
 * Immediate and delayed keys sit in separate lists, so one name can wait in both.
 */
#include "game/common/BoardSounds.h"

namespace Veldane::Game::Common {

BoardSounds::BoardSounds() {
    keepSoundKeyList.reserve(32);
    keepSoundKeyDict.reserve(4);
}

void BoardSounds::PlaySound(const char* soundName) {
    if (target) target->Play(soundName, 0.0f);
}

void BoardSounds::StopSound(const char* soundName) {
    if (target) target->Stop(soundName);
}

bool BoardSounds::IsQueued(std::string_view soundKey) const {
    // Comparing with a string_view matches characters, not addresses, so equal names from
    // different literals count as one.
    for (const char* k : keepSoundKeyList)
        if (soundKey == k) return true;
    return false;
}

void BoardSounds::AddKeepSoundKey(const char* soundKey) {
    if (!IsQueued(soundKey)) keepSoundKeyList.push_back(soundKey);
}

void BoardSounds::AddKeepDelaySoundKey(const char* soundKey, float delaySeconds) {
    for (const DelayedKey& d : keepSoundKeyDict)
        if (std::string_view(d.key) == soundKey) return;
    keepSoundKeyDict.push_back({soundKey, delaySeconds});
}

void BoardSounds::PlayKeepSounds() {
    if (keepSoundKeyList.empty()) return;
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping.
    for (size_t i = keepSoundKeyList.size(); i-- > 0;)
        if (target) target->Play(keepSoundKeyList[i], 0.0f);
    // Cleared even with no sink, so dropped sounds don't play later.
    keepSoundKeyList.clear();
    for (const DelayedKey& d : keepSoundKeyDict)
        if (target) target->Play(d.key, d.delay);
    keepSoundKeyDict.clear();
}

int RecordingSoundSink::Count(std::string_view soundName) const {
    int n = 0;
    for (const Played& p : played)
        if (p.name == soundName) ++n;
    return n;
}

}  // namespace Veldane::Game::Common
