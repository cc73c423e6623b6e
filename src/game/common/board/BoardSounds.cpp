/*
 * Collects sound keys during a board step and hands them to the player in one flush. Immediate and
 * delayed keys have separate lists, so a key queued in both is played from both.
 */
#include "game/common/board/BoardSounds.h"

namespace Veldane::Game::Common {

BoardSounds::BoardSounds() {
    keepSoundKeyList.reserve(32);
    keepSoundKeyDict.reserve(4);
}

void BoardSounds::PlaySound(std::string_view soundName) {
    if (target) target->PlaySound(soundName);
}

void BoardSounds::StopSound(std::string_view soundName) {
    if (target) target->StopSound(soundName);
}

bool BoardSounds::IsQueued(std::string_view soundKey) const {
    for (std::string_view k : keepSoundKeyList)
        if (soundKey == k) return true;
    return false;
}

void BoardSounds::AddKeepSoundKey(std::string_view soundKey) {
    if (!IsQueued(soundKey)) keepSoundKeyList.push_back(soundKey);
}

void BoardSounds::AddKeepDelaySoundKey(std::string_view soundKey, float delaySeconds) {
    // The first delay stays: a key queued with 0.2 and then with 0.5 plays after 0.2.
    for (const DelayedKey& d : keepSoundKeyDict)
        if (d.key == soundKey) return;
    keepSoundKeyDict.push_back({soundKey, delaySeconds});
}

void BoardSounds::PlayKeepSounds() {
    if (keepSoundKeyList.empty()) return;
    // The test reads the counter before lowering it, so three keys give the indexes 2, 1 and 0.
    for (size_t i = keepSoundKeyList.size(); i-- > 0;)
        if (target) target->PlaySound(keepSoundKeyList[i]);
    // Cleared even with no player set, so old keys do not sound once one is attached.
    keepSoundKeyList.clear();
    for (const DelayedKey& d : keepSoundKeyDict)
        if (target) target->PlayDelay(d.delay, d.key);
    keepSoundKeyDict.clear();
}

int RecordingSoundPlayer::Count(std::string_view name) const {
    int n = 0;
    for (const Played& p : played)
        if (p.name == name) ++n;
    return n;
}

}  // namespace Veldane::Game::Common
