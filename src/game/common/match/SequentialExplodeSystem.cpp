/*
 * Queues explosion waves and moves them outward over the board frame by frame. The Add methods
 * append a record and raise the board's explodedSpecialJewelCount; Update passes the frame time to
 * Advance, which waits out each delay, runs onStart once, explodes the next distance when the
 * front reaches it, and removes the wave when it is done. Each removal lowers the count again, so
 * gameBoard has to be set before waves are added. Callbacks and explosions may add waves during
 * the walk, so records are looked up again by index after such calls.
 */
#include "game/common/match/SequentialExplodeSystem.h"

#include <utility>

#include "engine/World.h"
#include "game/common/board/GameBoard.h"

namespace Veldane::Game::Common {

SequentialExplodeSystem::SequentialExplodeSystem() {
    lineSequentialList.reserve(32);
    crashSequentialDataList.reserve(32);
}

void SequentialExplodeSystem::AddLineSequentialExplode(int cX, int cY, LineDirection lineDirection, int range,
                                                       float delay, bool hasHoney) {
    LineSequentialData d;
    d.centerX = cX;
    d.centerY = cY;
    d.lineDirection = lineDirection;
    d.maxRange = range;
    d.explodeSpeed = lineExplodeSpeed;
    d.delay = delay;
    d.hasHoney = hasHoney;
    GameBoard* board = gameBoard;
    // Captures the board pointer rather than the record, which moves when the list grows or an
    // earlier entry is erased.
    d.onStart = [board] {
        if (!board) return;
        if (!board->currentlyAwarding) board->ShakeTiles();
        board->Vibrate(20);
    };
    lineSequentialList.push_back(std::move(d));
    // Counted when queued, not when started, so the wave's delay is covered too.
    if (gameBoard) ++gameBoard->explodedSpecialJewelCount;
}

void SequentialExplodeSystem::AddCrashLineSequentialExplode(int cX, int cY, LineDirection lineDirection,
                                                            int range, float delay, bool hasHoney,
                                                            std::function<void()> onStart) {
    LineSequentialData d;
    d.centerX = cX;
    d.centerY = cY;
    d.lineDirection = lineDirection;
    d.maxRange = range;
    // Differs from a plain line wave in its speed and in leaving all start effects to the caller's
    // onStart.
    d.explodeSpeed = crashLineExplodeSpeed;
    d.delay = delay;
    d.hasHoney = hasHoney;
    d.onStart = std::move(onStart);
    lineSequentialList.push_back(std::move(d));
    if (gameBoard) ++gameBoard->explodedSpecialJewelCount;
}

void SequentialExplodeSystem::AddCrashSequentialExplode(int cX, int cY, int range, float delay, bool hasHoney,
                                                        std::function<void()> onStart) {
    CrashSequentialData d;
    d.centerX = cX;
    d.centerY = cY;
    d.explodeRange = range;
    d.delay = delay;
    d.hasHoney = hasHoney;
    d.onStart = std::move(onStart);
    crashSequentialDataList.push_back(std::move(d));
    if (gameBoard) ++gameBoard->explodedSpecialJewelCount;
}

void SequentialExplodeSystem::Update() {
    Advance(world().time().deltaTime);
}

template <class Record>
bool SequentialExplodeSystem::PassDelay(Record& r, float dt) {
    if (r.delay <= 0.0f) return true;
    r.currentRange += dt;
    if (r.currentRange < r.delay) return false;
    r.delay = 0.0f;
    r.currentRange = 0.0f;
    return true;
}

void SequentialExplodeSystem::Advance(float dt) {
    if (!gameBoard) return;
    // Last to first, so a finished wave can be taken out without disturbing the rest; a wave
    // added while this runs (a line jewel set off by another) waits for the next frame.
    for (size_t i = lineSequentialList.size(); i-- > 0;) {
        if (i >= lineSequentialList.size()) continue;
        LineSequentialData& r = lineSequentialList[i];
        if (!PassDelay(r, dt)) continue;
        if (!r.started) {
            r.started = true;
            if (r.onStart) {
                const std::function<void()> start = r.onStart;  // a start that adds a wave may move `r`
                start();
            }
        }
        LineSequentialData& w = lineSequentialList[i];  // the start may have added waves
        w.currentRange += w.explodeSpeed * dt;
        // Explodes at most one distance a frame, so a long frame skips no cells. At 16 cells per
        // second and frames of 0.1 s the front reads 1.6, 3.2, 4.8 while distances 0, 1 and 2
        // explode.
        if (w.currentRange >= static_cast<float>(w.rangeCount)) {
            const int cX = w.centerX, cY = w.centerY, range = w.rangeCount;
            const bool honey = w.hasHoney;
            const bool horizontal = w.lineDirection == LineDirection::Horizontal;
            // Stepped before the explosion, as `w` may no longer be valid after it; the values the
            // call needs were copied above.
            ++w.rangeCount;
            if (horizontal)
                gameBoard->ExplodeHorizontalRange(cX, cY, range, honey);
            else
                gameBoard->ExplodeVerticalRange(cX, cY, range, honey);
        }
        const LineSequentialData& e = lineSequentialList[i];
        const int c = e.lineDirection == LineDirection::Horizontal ? e.centerX : e.centerY;
        // Done once the next distance lies off the board on both sides. For a width of 9 and
        // centre 3 that is at 6, after distance 5 has reached the last column, 8.
        if (c - e.rangeCount < 0 && c + e.rangeCount >= e.maxRange) {
            lineSequentialList.erase(lineSequentialList.begin() + static_cast<std::ptrdiff_t>(i));
            OnEndExplodeLine();
        }
    }
    // The size is read only now, so a crash wave added during the line loop already advances in
    // this frame.
    for (size_t i = crashSequentialDataList.size(); i-- > 0;) {
        if (i >= crashSequentialDataList.size()) continue;
        CrashSequentialData& r = crashSequentialDataList[i];
        if (!PassDelay(r, dt)) continue;
        if (!r.started) {
            r.started = true;
            if (r.onStart) {
                const std::function<void()> start = r.onStart;
                start();
            }
            gameBoard->ShakeTiles();
        }
        CrashSequentialData& w = crashSequentialDataList[i];
        w.currentRange += crashExplodeSpeed * dt;
        if (w.currentRange >= static_cast<float>(w.rangeCount)) {
            const int cX = w.centerX, cY = w.centerY, ring = w.rangeCount;
            const bool honey = w.hasHoney;
            ++w.rangeCount;
            gameBoard->ExplodeCrashRange(cX, cY, ring, honey);
        }
        // explodeRange is inclusive: a range of 2 explodes rings 0, 1 and 2, and the wave goes
        // when rangeCount becomes 3.
        if (crashSequentialDataList[i].rangeCount > crashSequentialDataList[i].explodeRange) {
            crashSequentialDataList.erase(crashSequentialDataList.begin() + static_cast<std::ptrdiff_t>(i));
            --gameBoard->explodedSpecialJewelCount;
        }
    }
}

// Runs for line waves only; a finished crash wave lowers the count but leaves the combo list
// alone.
void SequentialExplodeSystem::OnEndExplodeLine() {
    --gameBoard->explodedSpecialJewelCount;
    gameBoard->destroyComboTileIndexList.clear();
}

}  // namespace Veldane::Game::Common
