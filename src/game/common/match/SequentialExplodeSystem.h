#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

class GameBoard;

// Runs the waves of line and crash explosions: a line wave hits the cells of its row or column
// outward from its centre, one distance at a time; a crash wave hits diamond rings around its
// centre. Every running wave holds the board's gravity back (explodedSpecialJewelCount).
class SequentialExplodeSystem final : public Engine::Component {
public:
    struct LineSequentialData {
        int centerX = 0;
        int centerY = 0;
        LineDirection lineDirection = LineDirection::Horizontal;
        int maxRange = 0;           // the board's width for a horizontal wave, its height for a vertical one
        float currentRange = 0.0f;  // first the elapsed delay, then the wave front
        int rangeCount = 0;         // next distance to explode
        float explodeSpeed = 0.0f;  // cells per second
        float delay = 0.0f;         // seconds before the wave starts
        std::function<void()> onStart;
        bool hasHoney = false;
        bool started = false;
    };
    struct CrashSequentialData {
        int centerX = 0;
        int centerY = 0;
        int explodeRange = 0;  // last ring
        float currentRange = 0.0f;
        int rangeCount = 0;
        float delay = 0.0f;
        bool hasHoney = false;
        std::function<void()> onStart;  // the caller's action; the board shakes after it
        bool started = false;
    };

    SequentialExplodeSystem();

    GameBoard* gameBoard = nullptr;      // non-owning: the board it explodes on
    float lineExplodeSpeed = 16.0f;      // cells per second
    float crashLineExplodeSpeed = 8.0f;  // the lines of the crash-with-line combo
    float crashExplodeSpeed = 10.0f;     // rings per second
    std::vector<LineSequentialData> lineSequentialList;
    std::vector<CrashSequentialData> crashSequentialDataList;

    void AddLineSequentialExplode(int cX, int cY, LineDirection lineDirection, int range, float delay,
                                  bool hasHoney);
    void AddCrashLineSequentialExplode(int cX, int cY, LineDirection lineDirection, int range, float delay,
                                       bool hasHoney, std::function<void()> onStart);
    void AddCrashSequentialExplode(int cX, int cY, int range, float delay, bool hasHoney,
                                   std::function<void()> onStart);
    int sequentialCount() const {
        return static_cast<int>(lineSequentialList.size() + crashSequentialDataList.size());
    }

    void Update() override;
    // Advances every wave by `dt` seconds.
    void Advance(float dt);

private:
    void OnEndExplodeLine();
    // Advances the delay; true once the wave may move.
    template <class Record>
    static bool PassDelay(Record& r, float dt);
};

}  // namespace Veldane::Game::Common
