// The board's side of the combos: row-and-column blasts, the crash-with-line bands, the merge of
// two colour bombs, and the colour-bomb sequence that collects one colour (also run by a colour
// bomb set off on its own).
#include <algorithm>
#include <cstdlib>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/SequentialExplodeSystem.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
// Off/on milliseconds of the big blasts.
const std::vector<long> kFourPulseVibration = {0, 20, 90, 20, 90, 20, 90, 20};

bool HasForwardLayer(const LevelTile* record) {
    return record && record->fwdElementType != ForwardElementType::None;
}

constexpr double kTimeSlack = 1e-6;  // as the routine clock compares waits

LineDirection Across(LineDirection d) {
    return d == LineDirection::Vertical ? LineDirection::Horizontal : LineDirection::Vertical;
}
}  // namespace

bool GameBoard::HasHoneyWithin(int x, int y, int distance) const {
    // Looks through a diamond, not a square: distance 1 covers the cell and its four direct
    // neighbours. Near an edge HasHoney is also asked about cells off the board.
    if (!isHoneyStage) return false;
    for (int cy = y - distance; cy <= y + distance; ++cy)
        for (int cx = x - distance; cx <= x + distance; ++cx)
            if (std::abs(cx - x) + std::abs(cy - y) <= distance && HasHoney(cx, cy)) return true;
    return false;
}

void GameBoard::ReportComboArea(std::string_view name, SpecialJewelKind waveKind, int x, int y, int reach) {
    // Serves the trace only and strikes nothing. Horizontal takes whole rows and Vertical whole
    // columns within reach, so reach 0 is one line and reach 1 a band of three; other kinds take a
    // diamond. comboCells is shared scratch, refilled on each call.
    if (!trace || !CerifyTileIndex(x, y)) return;
    comboCells.clear();
    for (int cy = 0; cy < level.height; ++cy) {
        for (int cx = 0; cx < level.width; ++cx) {
            const int dx = std::abs(cx - x), dy = std::abs(cy - y);
            const bool in = waveKind == SpecialJewelKind::Horizontal ? dy <= reach
                            : waveKind == SpecialJewelKind::Vertical ? dx <= reach
                                                                     : dx + dy <= reach;
            if (in) comboCells.push_back(cx + cy * level.width);
        }
    }
    trace->OnExplosion(name, waveKind, x + y * level.width, comboCells);
}

// --- line with line ------------------------------------------------------------------------------

void GameBoard::ExecuteLineWithLineCombo(int x, int y, TileColor horizontalColor, TileColor verticalColor,
                                         bool hasHoney) {
    // Honey anywhere in the row or the column counts for both lines, whichever of them it lies on.
    // No gravity is started here; the booster code calls ApplyGravity after this returns.
    const bool h = hasHoney || HasHoneyVertical(x) || HasHoneyHorizontal(y);
    // Two line jewels and a cross-line fish blast alike.
    ReportComboArea("LineWithLine", SpecialJewelKind::Horizontal, x, y, 0);
    ReportComboArea("LineWithLine", SpecialJewelKind::Vertical, x, y, 0);
    AddKeepDelaySoundKey("LineVerticalHorizontal", 0.5f);
    if (sequentialExplodeSystem) {
        sequentialExplodeSystem->AddLineSequentialExplode(x, y, LineDirection::Vertical, level.height,
                                                          sstvtConst.twoLineComboDelay, h);
        sequentialExplodeSystem->AddLineSequentialExplode(x, y, LineDirection::Horizontal, level.width,
                                                          sstvtConst.twoLineComboDelay, h);
    }
    if (fxPool && CerifyTileIndex(x, y)) {
        const Engine::Vec2 at = GetTilePosition(x, y);
        FxPool::Spawn(fxPool->GetLineExplosionPool(LineDirection::Horizontal, horizontalColor), at);
        FxPool::Spawn(fxPool->GetLineExplosionPool(LineDirection::Vertical, verticalColor), at);
    }
}

// --- crash with crash ----------------------------------------------------------------------------

void GameBoard::ExecuteTwoCrashCombo(int x, int y, bool hasHoney, Engine::Vec2 at) {
    // The same reach goes to the trace and to the blast, so the two must change together. As a
    // diamond, reach 3 is 25 cells when no edge cuts it off.
    constexpr int kLastRing = 3;
    ReportComboArea(ComboKindName(ComboKind::TwoCrashJewel), SpecialJewelKind::Crash, x, y, kLastRing);
    AddKeepDelaySoundKey("JewelCrash", sstvtConst.twoCrashComboDelay);
    if (sequentialExplodeSystem)
        sequentialExplodeSystem->AddCrashSequentialExplode(x, y, kLastRing, sstvtConst.twoCrashComboDelay,
                                                           hasHoney,
                                                           [this] { VibratePattern(kFourPulseVibration); });
    if (fxPool) FxPool::Spawn(fxPool->crashCrashExplosion, at);
}

// --- crash with line: two bands three cells wide ---------------------------------------------------

bool GameBoard::StartCorCrahWithLineCombo(int centerX, int centerY, LineDirection direction,
                                          TileColor color) {
    inputLocked = true;
    bool hasHoney = false;
    // Honey is looked up once, over the three rows and three columns the bands will cover, before
    // either band strikes. Both bands then carry the same answer even though the second starts
    // later. Rows and columns beyond the edge are skipped.
    if (isHoneyStage) {
        for (int y = centerY - 1; y <= centerY + 1 && !hasHoney; ++y)
            if (y >= 0 && y < level.height) hasHoney = HasHoneyHorizontal(y);
        for (int x = centerX - 1; x <= centerX + 1 && !hasHoney; ++x)
            if (x >= 0 && x < level.width) hasHoney = HasHoneyVertical(x);
    }
    StartRoutine(CorCrashWithLineCombo(centerX, centerY, direction, hasHoney, color));
    return hasHoney;
}

// Fires one band, then the one across it after a delay, and asks for gravity once for both. The
// wait also lets a gravity pass already running finish before ApplyGravity is called.
Engine::Routine GameBoard::CorCrashWithLineCombo(int centerX, int centerY, LineDirection direction,
                                                 bool hasHoney, TileColor color) {
    StartRoutine(CrashLineExplosion(centerX, centerY, direction, color, hasHoney));
    co_await Engine::WaitSeconds{sstvtConst.crashWithLineSecondComboDelay};
    StartRoutine(CrashLineExplosion(centerX, centerY, Across(direction), color, hasHoney));
    co_await Engine::WaitUntil{[this] { return crashLineExplosionCount <= 0 && !gravityRoutine; }};
    ApplyGravity();
}

Engine::Routine GameBoard::CrashLineExplosion(int x, int y, LineDirection direction, TileColor color,
                                              bool hasHoney) {
    // Raised before the delay, so CorCrashWithLineCombo sees a band that has yet to strike as
    // unfinished.
    ++crashLineExplosionCount;
    if (fxPool && CerifyTileIndex(x, y))
        FxPool::Spawn(fxPool->GetLineCrashExplosionPool(direction, color), GetTilePosition(x, y));
    co_await Engine::WaitSeconds{sstvtConst.crashWithLineComboDelay};
    PlaySound("JewelCrash");
    const bool vertical = direction == LineDirection::Vertical;
    ReportComboArea(ComboKindName(ComboKind::CrashWithLineJewel),
                    vertical ? SpecialJewelKind::Vertical : SpecialJewelKind::Horizontal, x, y, 1);
    if (sequentialExplodeSystem) {
        const int range = vertical ? level.height : level.width;
        // A vertical band centred on column 4 starts lines in columns 3, 4 and 5; a horizontal one
        // shifts the row instead.
        for (int i = -1; i <= 1; ++i) {
            // A line beside the edge still starts; off the board it hits nothing.
            std::function<void()> onStart;
            // Only the first of the three lines carries the callback, so the board shakes and
            // vibrates once per band, not three times.
            if (i == -1)
                onStart = [this] {
                    ShakeTiles();
                    VibratePattern(kFourPulseVibration);
                };
            sequentialExplodeSystem->AddCrashLineSequentialExplode(vertical ? x + i : x, vertical ? y : y + i,
                                                                   direction, range, 0.0f, hasHoney,
                                                                   std::move(onStart));
        }
    }
    // The count covers the delay and the queueing of the three lines, not the time the explode
    // system takes to play them.
    --crashLineExplosionCount;
}

// --- two colour bombs -----------------------------------------------------------------------------

void GameBoard::ExecuteTwoColorbombCombo(int x, int y, bool hasHoney) {
    // The panel stays on through the merge effect and is turned off by the callback given to the
    // blast in ExecuteTwoColorbombFX.
    SetActiveColorbombPanel(true);
    if (fxPool && CerifyTileIndex(x, y)) FxPool::Spawn(fxPool->colorBombMergePool, GetTilePosition(x, y));
    PlaySound("ColorBombMatch");
    // The merge effect raises its event part-way through; until then the blast is only coming,
    // and the board must not settle or refill.
    ++runningColorbombCount;
    StartRoutine(TwoColorbombMerge(x, y, hasHoney));
}

Engine::Routine GameBoard::TwoColorbombMerge(int x, int y, bool hasHoney) {
    co_await Engine::WaitSeconds{colorBombMergeEventSeconds};
    // The count is given back and the blast queued with no wait between them, so no other routine
    // gets a frame in which the merge is over but its blast is not yet queued.
    --runningColorbombCount;
    ExecuteTwoColorbombFX(x, y, hasHoney);
}

void GameBoard::ExecuteTwoColorbombFX(int x, int y, bool hasHoney) {
    StopSound("ColorBombMatch");
    // Adds the longer reach on each axis, so the rings get past the farthest corner from any
    // centre on the board. On a 9 by 9 board, centre (4, 4) gives 5 + 5 = 10, while the corners
    // are 8 steps away.
    const int lastRing = std::max(level.width - x, x) + std::max(level.height - y, y);
    ReportComboArea(ComboKindName(ComboKind::TwoColorBomb), SpecialJewelKind::Crash, x, y, lastRing);
    if (!sequentialExplodeSystem) return;
    sequentialExplodeSystem->AddCrashSequentialExplode(x, y, lastRing, 0.0f, hasHoney, [this, x, y] {
        SetActiveColorbombPanel(false);
        VibratePattern(kFourPulseVibration);
        if (CerifyTileIndex(x, y)) {
            // Both bombs left the cell already; only a piece that is no longer in play is cleared.
            Tile*& held = newTiles[static_cast<size_t>(x + y * level.width)];
            // The cell is emptied without returning the piece to its pool, so whoever hid a bomb
            // here must have returned it already, as the colour-bomb booster does through
            // DestroyTileNoneFX.
            if (held && !held->IsActiveSelf()) held = nullptr;
        }
        ApplyGravity();
    });
}

// --- the colour-bomb sequence ----------------------------------------------------------------------

void GameBoard::CollectColorBombTile(TileColor tileColor, std::vector<Tile*>& out) const {
    // Whatever the caller left in the list is dropped. Special jewels of the colour are included,
    // since they are Jewel tiles too; colour bombs are not.
    out.clear();
    for (Tile* t : newTiles)
        if (t && t->tileType == TileType::Jewel && t->IsActiveSelf() && t->color == tileColor)
            out.push_back(t);
}

void GameBoard::StartSequentialColorBomb(Tile* destTile, SpecialJewelKind sepcialJewelKind,
                                         TileColor tileColor) {
    if (!destTile) return;
    // A colour of None falls back to the piece's own. The cell and colour are passed on by value,
    // so the caller may destroy the piece right after this returns, as the booster code does.
    if (tileColor == TileColor::None) tileColor = destTile->color;
    StartSequentialColorBombAt(destTile->GetTileIndex(level.width), sepcialJewelKind, tileColor);
}

void GameBoard::StartSequentialColorBombAt(int tileIndex, SpecialJewelKind sepcialJewelKind,
                                           TileColor tileColor) {
    // Takes a cell rather than a piece, for callers whose piece is already gone. There is no
    // fallback for a colour of None here.
    if (tileIndex < 0 || tileIndex >= CellCount()) return;
    // The routine reads the kind from this member instead of an argument, so it has to be set
    // before the routine starts.
    colorBombKind = sepcialJewelKind;
    inputLocked = true;
    StartRoutine(SequentialCollectColorBomb(tileIndex, tileColor));
}

bool GameBoard::ColorBombTarget::InPlay(const GameBoard& board) const {
    // The cell must still hold this very piece, and the piece must be active. A null piece, left
    // when no special could be made, fails at once, and so does one that was pooled and reused in
    // another cell.
    return piece && cell >= 0 && board.newTiles[static_cast<size_t>(cell)] == piece && piece->IsActiveSelf();
}

void GameBoard::ColorBombLaserHit(ColorBombTarget& target, std::vector<Tile*>& marked) {
    if (!target.InPlay(*this)) return;
    Tile* piece = target.piece;
    const int x = target.cell % level.width, y = target.cell / level.width;
    // Under a forward layer the jewel is not turned into a special; it only swells and is listed
    // in marked, as in a plain colour-bomb run.
    if (colorBombKind != SpecialJewelKind::None && !HasForwardLayer(level.TileAt(x, y))) {
        // The colour is read before the piece is destroyed, since the new special has to inherit
        // it.
        const TileColor c = piece->color;
        DestroyTileNoneFX(piece, false);
        Tile* made = nullptr;
        int score = 0;
        switch (colorBombKind) {
            case SpecialJewelKind::Vertical:
            case SpecialJewelKind::Horizontal:
                // Either line kind just means a line jewel here: the direction is drawn at random
                // for each piece, whichever one was asked for.
                made = CreateLineJewel(
                    x, y, c, random().Range(2) == 0 ? LineDirection::Vertical : LineDirection::Horizontal,
                    true);
                score = scoreConst.lineScore;
                break;
            case SpecialJewelKind::Crash:
                made = CreateCrash(x, y, c, true);
                score = scoreConst.crashScore;
                break;
            case SpecialJewelKind::FishBomb:
                made = CreateFishBomb(x, y, c, true);
                score = scoreConst.fishScore;
                break;
            default:
                break;
        }
        // The target now follows the new special, so the destroy pass finds it in the same cell.
        // If nothing was made, the pointer is null and the target drops out there.
        target.piece = made;
        if (made && trace) trace->OnSpecialCreated(KindOf(made), target.cell, c);
        if (made && score > 0) {
            CreateScoreFont(score, *made);
            UpdateScore(score);
        }
        PlayKeepSounds();
    } else {
        piece->transform().localScale = {1.1f, 1.1f};
        marked.push_back(piece);
    }
    if (fxPool && target.piece) FxPool::Spawn(fxPool->colorBombHitPool, target.piece->Position());
}

Engine::Routine GameBoard::SequentialCollectColorBomb(int tileIndex, TileColor tileColor) {
    // Held from here until just before the closing ApplyGravity; OnAwardAsync reads it to keep the
    // win popup shut while a sequence runs.
    ++runningColorbombCount;
    // Pieces still falling are waited for, so the colour is collected from a board whose drop
    // tweens have ended.
    co_await Engine::WaitUntil{[this] { return tileDropTweenMoveCount <= 0; }};
    const Engine::Vec2 core = GetTilePosition(tileIndex);
    Engine::GameObject* startFx = fxPool ? FxPool::Spawn(fxPool->colorBombStartPool, core) : nullptr;
    PlaySound("ColorBombMatch");
    co_await Engine::WaitSeconds{sstvtConst.colorBombStartDelay};

    std::vector<Tile*> jewels;
    // Collected only after the start delay, so the list shows the board as it is when the lasers
    // begin; the shuffle then gives them a random order.
    CollectColorBombTile(tileColor, jewels);
    random().Shuffle(jewels);
    // One answer for the whole sequence: honey under one of the collected jewels counts for all
    // the explosions that follow.
    const bool hasHoney = HasHoney(jewels);
    // Cells are kept beside the pieces: a piece that left its cell meanwhile is no target.
    std::vector<ColorBombTarget> targets;
    targets.reserve(jewels.size());
    for (Tile* t : jewels) targets.push_back({t, t->GetTileIndex(level.width)});
    if (trace) {
        comboCells.clear();
        for (const ColorBombTarget& t : targets) comboCells.push_back(t.cell);
        trace->OnExplosion("ColorBomb", colorBombKind, tileIndex, comboCells);
    }

    // Lasers leave one after another; each one's hit lands when it arrives, while later ones fly.
    struct Laser {
        size_t target;
        double arriveAt;
    };
    std::vector<Laser> flying;
    std::vector<Tile*> marked;
    const Engine::Time& clock = world().time();
    auto landArrived = [&] {
        // Packs the lasers still flying to the front in place. If the first of three has landed,
        // the other two move to slots 0 and 1 and the list shrinks to two; kept never passes the
        // read position, so no unread entry is overwritten.
        size_t kept = 0;
        for (const Laser& l : flying) {
            if (l.arriveAt <= clock.time + kTimeSlack)
                ColorBombLaserHit(targets[l.target], marked);
            else
                flying[kept++] = l;
        }
        flying.resize(kept);
    };
    // Waits as WaitSeconds would, landing the lasers that arrive on the way.
    double until = 0.0;
    for (size_t i = 0; i < targets.size(); ++i) {
        Tile* piece = targets[i].piece;
        // A piece passed over here gets no laser but stays in targets. The destroy pass tests only
        // InPlay, so it can still explode there if it is in its cell by then.
        if (!targets[i].InPlay(*this) || piece->IsDropOrKeep()) continue;
        // The beam reaches from the bomb to the piece; its hit lands when the laser would arrive.
        if (fxPool) FxPool::SpawnBeam(fxPool->colorbombLaserParticle, core, piece->Position());
        // Flights may overlap. With a flight of 0.30 s and a gap of 0.10 s, a laser leaving at
        // 1.00 lands at about 1.30, when later ones are already on their way.
        flying.push_back({i, clock.time + sstvtConst.colorBombLaserTweenTime});
        PlaySound("ColorBombLaser");
        Vibrate(20);
        until = clock.time + sstvtConst.colorBombSpecialJewelCreateDelay;
        // Stepping frame by frame lets hits land during the gap; one long wait would hold them
        // back until it ended.
        while (clock.time + kTimeSlack < until) {
            co_await Engine::NextFrame{};
            landArrived();
        }
    }
    until = clock.time + sstvtConst.colorBombBeforeDestroyDelay;
    while (clock.time + kTimeSlack < until) {
        co_await Engine::NextFrame{};
        landArrived();
    }
    // Lands whatever is still in the air when the flight time is set longer than the delay before
    // the destroy pass, so no target misses its conversion.
    for (const Laser& l : flying) ColorBombLaserHit(targets[l.target], marked);  // none should be left
    flying.clear();

    StopSound("ColorBombMatch");
    PlaySound("ColorbombExplosion");
    const int cx = tileIndex % level.width, cy = tileIndex / level.width;
    auto listed = std::find(destroyComboTileIndexList.begin(), destroyComboTileIndexList.end(), tileIndex);
    // Only a cell entered in the list, as the colour-bomb booster does for a pair, has the blocks
    // and layers around it struck here. One entry is removed per sequence, so a cell listed twice
    // keeps the other.
    if (listed != destroyComboTileIndexList.end()) {
        DestroySpecialBlocks(cx, cy, tileColor);
        DestroyElements(tileIndex, hasHoney);
        destroyComboTileIndexList.erase(
            std::find(destroyComboTileIndexList.begin(), destroyComboTileIndexList.end(), tileIndex));
    }
    // The bomb's cell is cleared now; a bomb set off by a hit stayed there, hidden, until this
    // moment. A live piece that took the cell meanwhile stays.
    if (Tile* held = newTiles[static_cast<size_t>(tileIndex)]; held && !held->IsActiveSelf()) {
        // The cell is emptied before the piece is returned, so the board does not point at a piece
        // that is back in its pool.
        newTiles[static_cast<size_t>(tileIndex)] = nullptr;
        ReturnTile(*held);
    }
    if (startFx) {
        if (auto* marker = startFx->GetComponent<Core::PooledObject>()) marker->ReturnObject();
    }
    if (fxPool) FxPool::Spawn(fxPool->colorBombExplosion, core);
    // A marked piece that outlives its hit (under ice or a chain) goes back to its size.
    for (Tile* piece : marked) piece->transform().localScale = {1.0f, 1.0f};

    if (colorBombKind != SpecialJewelKind::None) {
        for (ColorBombTarget& target : targets) {
            // Tested again for each target, because the blast of an earlier special may have taken
            // this one during the wait. Targets already gone cost no delay.
            if (!target.InPlay(*this)) continue;
            ExplodeTile(target.piece, true, hasHoney, false, colorBombKind == SpecialJewelKind::FishBomb);
            PlayKeepSounds();
            co_await Engine::WaitSeconds{sstvtConst.colorBombSpecialJewelDestroyDelay};
        }
    } else {
        // Without a special kind, all the pieces go in the same frame, and the board shakes once
        // afterwards. A special jewel among them is exploded as a special.
        for (ColorBombTarget& target : targets) {
            if (!target.InPlay(*this)) continue;
            const bool special = KindOf(target.piece) != SpecialJewelKind::None;
            ExplodeTile(target.piece, special, hasHoney, false, false);
        }
    }
    PlayKeepSounds();
    if (colorBombKind == SpecialJewelKind::None) ShakeTiles();
    // Lowered before the gravity call, since a count above zero marks a blast still to come,
    // during which the board must not settle.
    --runningColorbombCount;
    ApplyGravity();
}

}  // namespace Veldane::Game::Common
