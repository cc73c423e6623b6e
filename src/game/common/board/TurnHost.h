#pragma once
#include <functional>

namespace Veldane::Game::Common {

// Praise shown after long cascades.
enum class ComplimentType : int { Good = 0, Super = 1, Yummy = 2 };

// The game scene as the turn cycle sees it: the alerts, praise and end-of-turn judgement it
// asks for. A board without a host plays on: the turn ends and input is unlocked.
class TurnHost {
public:
    virtual ~TurnHost() = default;
    // The low-moves alert ("UI/LimitAlert", then the sound "LimitAlert"); the mascot turns sad.
    virtual void OpenLimitAlert() = 0;
    virtual void ShowComplimentText(ComplimentType type) = 0;
    // The mascot's cheer when a special piece goes off or a combo starts.
    virtual void PlayCheers() {}
    // Judges goals and moves left at the end of a turn; may finish the game.
    virtual void CheckEndGame() = 0;
    virtual bool gameFinished() const = 0;
    // The mascot's celebration when the level is won.
    virtual void PlayClear() {}
    // The wave that opens the award; `onEndWave` runs once when it has passed. A host without a
    // wave runs it at once.
    virtual void CreateWinWave(std::function<void()> onEndWave) {
        if (onEndWave) onEndWave();
    }
    // The award is over and the board is quiet: the win popup may open.
    virtual void StartOpenWinPopup() {}
};

}  // namespace Veldane::Game::Common
