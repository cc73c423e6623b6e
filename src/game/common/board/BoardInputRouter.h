#pragma once
#include "engine/Component.h"
#include "game/common/board/GameBoard.h"

namespace Veldane::Game::Common {

// Hands the frame's pointer to the board while a level is played: the game scene's routing of
// input, reduced to what a scene without popups or boosters needs. The headless runner uses it.
class BoardInputRouter final : public Engine::Component {
public:
    GameBoard* board = nullptr;  // non-owning
    bool playing = true;         // the game has started and has not finished

    void Update() override {
        if (!board || !playing) return;
        board->HandleKeys();
        board->HandleInput();
    }
};

}  // namespace Veldane::Game::Common
