#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Core {
class ObjectPool;
}

namespace Veldane::Game::Common {

class ScoreFont;
struct BoardCamera;

// The pool of floating score labels, ticked once a frame. Labels are drawn in world space over
// the board, so the cell's world position is where a label starts; the two cameras are kept for
// a score canvas drawn apart from the board.
class ScoreFontPool final : public Engine::Component {
public:
    static constexpr const char* SCORE_FONT_TEMPLATE = "UI/ScoreFont";

    BoardCamera* tileCam = nullptr;   // non-owning; given by the board
    BoardCamera* scoreCam = nullptr;  // non-owning; none: labels share the board's world
    Core::ObjectPool* socreFontPool = nullptr;
    std::vector<ScoreFont*> scoreFontList;  // every label ever taken, once each

    void Awake() override;
    void Update() override;

    void InitializePool(int size);
    void ResetPool();
    ScoreFont* CreateScore(int score, Engine::Vec2 worldPosition);

private:
    bool mayBeShowing = false;  // a label may be showing: one was taken since a walk found none
};

}  // namespace Veldane::Game::Common
