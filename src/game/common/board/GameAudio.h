#pragma once
#include <string_view>
#include <vector>

#include "core/SceneAudio.h"
#include "game/common/board/BoardSoundPlayer.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Common {

// Routes what scenes, popups and the board ask to hear to the sound manager and its music
// player; with no sound manager in the game nothing is heard.
class GameAudio final : public Core::SceneAudio, public BoardSoundPlayer {
public:
    static GameAudio& Shared();
    // Makes the persistent sound manager and background music (every sound and music name the
    // game plays, the title music first) and installs the shared router for the scenes.
    static void EnsurePlayers(Engine::World& world);

    void PlaySound(std::string_view name) override;
    void PlayLoopedSound(std::string_view name) override;
    void PlayDelay(float delaySeconds, std::string_view name) override;
    void StopSound(std::string_view name) override;
    void FadeMusicDown() override;
    void FadeMusicBackUp() override;
    void DipMusic() override;
    void StopMusic() override;
    void SetEffectsMuted(bool muted) override;
    void SetMusicMuted(bool muted) override;
    void RegisterSounds(const std::vector<std::string>& names) override;
    void UnregisterSounds(const std::vector<std::string>& names) override;
};

}  // namespace Veldane::Game::Common
