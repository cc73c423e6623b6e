#pragma once

namespace Veldane::Game::Common {

class Level;

// The game scene as the board sees it: the booster bar and the scene's choices around a level.
class GameSceneLink {
public:
    virtual ~GameSceneLink() = default;
    // Gives the level to the booster bar.
    virtual void SetBoosterBarData(const Level& level) = 0;
    // Lets the scene pick the booster it offers for a video.
    virtual void SetAdsBoosterType() = 0;
    // A goal icon has landed: the goal check may end the level.
    virtual void CheckEndGameMission() {}
};

}  // namespace Veldane::Game::Common
