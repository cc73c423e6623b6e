// One pass of match resolution: which special jewel each shape earns and where, the explosions
// of its pieces, the creation queue, and the per-cell scores with their floating labels.
#include <algorithm>

#include "engine/Device.h"
#include "engine/Math.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/GameUiView.h"
#include "game/common/board/TurnHost.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/ScoreFontPool.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {

// A line of three earns nothing. End marks a match that was dropped, so it earns nothing either.
SpecialJewelKind KindEarned(const Match& m) {
    switch (m.type) {
        case MatchType::Colorbomb:
            return SpecialJewelKind::ColorBomb;
        case MatchType::Cross:
        case MatchType::TShaped:
        case MatchType::LShaped:
            return SpecialJewelKind::Crash;
        case MatchType::Square:
            return SpecialJewelKind::FishBomb;
        // A row of four clears a column, a column of four a row.
        case MatchType::Horizontal:
            return m.count() >= 4 ? SpecialJewelKind::Vertical : SpecialJewelKind::None;
        case MatchType::Vertical:
            return m.count() >= 4 ? SpecialJewelKind::Horizontal : SpecialJewelKind::None;
        case MatchType::End:
            break;
    }
    return SpecialJewelKind::None;
}

// One common cell is enough to make the later match give way.
bool SharesCell(const Match& later, const Match& resolved) {
    for (int c : later.cells)
        if (resolved.Contains(c)) return true;
    return false;
}

}  // namespace

// Resolves one pass over the board and returns false, with nothing changed but the match data,
// when there is no match. Specials are only queued here; HandleCreateSpecialJewel builds them
// afterwards, and waitGravity tells the rest of the board that pieces have to fall.
bool GameBoard::HandleMatches(bool isPlayerMatch) {
    CollectMatches(isPlayerMatch);
    if (matchList.empty()) return false;

    if (isPlayerMatch) {
        consecutiveCascades = 0;
    } else {
        const int n = consecutiveCascades;
        // n is the count before this step, so the texts come on the third, sixth and ninth cascade
        // in a row. A player match sets the count back to 0.
        consecutiveCascades = n + 1;
        if (trace) trace->OnCascadeStep(consecutiveCascades);
        if (turnHost) {
            if (n == 2) turnHost->ShowComplimentText(ComplimentType::Good);
            if (n == 5) turnHost->ShowComplimentText(ComplimentType::Super);
            if (n == 8) turnHost->ShowComplimentText(ComplimentType::Yummy);
        }
    }

    for (size_t mi = 0; mi < matchList.size(); ++mi) {
        // m refers into matchList, so nothing called in this loop may refill or grow that list.
        Match& m = matchList[mi];
        // Matches dropped by step 5 of an earlier round stay in the list and are passed over here.
        if (m.type == MatchType::End) continue;
        if (trace) trace->OnMatch(m.type, m.cells);

        // 1. A random piece of the match.
        const int pick = m.cells[static_cast<size_t>(random().Range(m.count()))];
        const Tile* picked = newTiles[static_cast<size_t>(pick)];
        // Read before step 4 explodes the pieces, since the colour is needed for the special that
        // a cascade creates.
        const TileColor pickedColor = picked ? picked->color : TileColor::None;

        // 2. Honey under any piece.
        bool hasHoney = false;
        // One honey cell marks the whole match: the flag goes to ExplodeTile for every piece, not
        // just the one on honey.
        for (int c : m.cells) {
            const LevelTile* record = level.tiles[static_cast<size_t>(c)].get();
            if (record && record->elementType == ElementType::Honey) hasHoney = true;
        }

        // 3. The special jewel and its cell.
        const SpecialJewelKind kind = KindEarned(m);
        int createCell = -1;
        TileColor createColor = TileColor::None;
        if (kind != SpecialJewelKind::None) {
            if (isPlayerMatch) {
                const int selectedCell = lastSelectedTileX + lastSelectedTileY * level.width;
                const int otherCell = lastOtherSelectedTileX + lastOtherSelectedTileY * level.width;
                // The swapped piece must be part of this match and still stand in its cell. If the
                // selected piece fails, the other one is tried; if both fail, createCell stays -1
                // and a player match gets no special.
                if (lastSelectedTile && m.Contains(selectedCell) &&
                    newTiles[static_cast<size_t>(selectedCell)] == lastSelectedTile) {
                    createCell = selectedCell;
                    // Uses the colour kept with the selection, not the one the tile has now.
                    createColor = lastSelectedCandyColor;
                } else if (lastOtherSelectedTile && m.Contains(otherCell) &&
                           newTiles[static_cast<size_t>(otherCell)] == lastOtherSelectedTile) {
                    createCell = otherCell;
                    createColor = lastOtherSelectedCandyColor;
                }
            } else {
                // A cascade has no selected piece, so the random piece from step 1 gives both the
                // cell and the colour.
                createCell = pick;
                createColor = pickedColor;
            }
            if (kind == SpecialJewelKind::ColorBomb) createColor = TileColor::None;
            // The cell is split back into column and row: on a board 9 wide, cell 21 becomes (3,
            // 2).
            if (createCell >= 0)
                AddCreateSpecialJewelData(kind, createCell % level.width, createCell / level.width,
                                          createColor);
        }

        // 4. Every piece of the match, in list order; the creation cell's points wait for the
        // new special's.
        for (int c : m.cells)
            ExplodeTile(newTiles[static_cast<size_t>(c)], false, hasHoney, c == createCell, false);

        // 5. Later matches on any of these cells are dropped.
        for (size_t later = mi + 1; later < matchList.size(); ++later)
            if (matchList[later].type != MatchType::End && SharesCell(matchList[later], m))
                matchList[later].type = MatchType::End;

        // Plays the queued sounds per match, so those of one match do not wait for the next.
        PlayKeepSounds();
    }

    VibrationTileMatch();
    waitGravity = true;
    return true;
}

// Only records the wish for a special. The entry waits until HandleCreateSpecialJewel drains the
// list.
void GameBoard::AddCreateSpecialJewelData(SpecialJewelKind kind, int x, int y, TileColor color) {
    createSpecialJewelDataList.push_back({kind, x, y, color});
    if (trace) trace->OnSpecialQueued(kind, x + y * level.width, color);
}

void GameBoard::HandleCreateSpecialJewel() {
    // First in, first out; creations made while draining (none today) would wait for the next.
    const size_t count = createSpecialJewelDataList.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, not referenced: if a creation appended to the list, the vector could move its
        // storage and leave a reference dangling.
        const CreateSpecialJewelData d = createSpecialJewelDataList[i];
        const int kind = static_cast<int>(d.kind);
        // An entry with a kind outside 1 to 5 makes nothing and scores nothing, but it is still
        // removed with the others below.
        if (kind < 1 || kind > 5) continue;
        Tile* made = nullptr;
        int score = 0;
        switch (d.kind) {
            case SpecialJewelKind::Vertical:
                made = CreateLineJewel(d.x, d.y, d.color, LineDirection::Vertical, false);
                score = scoreConst.lineScore;
                break;
            case SpecialJewelKind::Horizontal:
                made = CreateLineJewel(d.x, d.y, d.color, LineDirection::Horizontal, false);
                score = scoreConst.lineScore;
                break;
            case SpecialJewelKind::Crash:
                made = CreateCrash(d.x, d.y, d.color, false);
                score = scoreConst.crashScore;
                break;
            case SpecialJewelKind::ColorBomb:
                made = CreateColorBomb(d.x, d.y, false);
                score = scoreConst.colorbombScore;
                break;
            case SpecialJewelKind::FishBomb:
                made = CreateFishBomb(d.x, d.y, d.color, false);
                score = scoreConst.fishScore;
                break;
            case SpecialJewelKind::None:
                break;
        }
        if (made && trace) trace->OnSpecialCreated(d.kind, d.x + d.y * level.width, d.color);
        // Goes into the per-cell scores, so the points add to whatever the cell already holds and
        // are shown by ShowTileScores as one label.
        if (score > 0) AddTileScore(d.x + d.y * level.width, score, false);
    }
    // Removes just the entries counted at the start, so entries added meanwhile stay at the front
    // for the next call.
    createSpecialJewelDataList.erase(createSpecialJewelDataList.begin(),
                                     createSpecialJewelDataList.begin() + static_cast<std::ptrdiff_t>(count));
    PlayKeepSounds();
}

// A new special finishes whatever still stands in its cell (its pool takes it back), then shows
// the spawn effect and queues its sound.
Tile* GameBoard::CreateLineJewel(int x, int y, TileColor color, LineDirection direction, bool isNoneFx) {
    // Without the flag this picks the overload that builds the piece; this one adds the effect and
    // the sound. isNoneFx leaves out the particles, but the sound is still queued.
    Tile* tile = CreateLineJewel(x, y, color, direction);
    if (tile && !isNoneFx) CreateSpawnParticles(tile->Position());
    if (tile) AddKeepSoundKey("CreateBomb");
    return tile;
}

Tile* GameBoard::CreateCrash(int x, int y, TileColor color, bool isNoneFx) {
    Tile* tile = CreateCrash(x, y, color);
    if (tile && !isNoneFx) CreateSpawnParticles(tile->Position());
    if (tile) AddKeepSoundKey("CreateBomb");
    return tile;
}

Tile* GameBoard::CreateColorBomb(int x, int y, bool isNoneFx) {
    Tile* tile = CreateColorBomb(x, y);
    if (tile && !isNoneFx) CreateSpawnParticles(tile->Position());
    // The colour bomb has a sound key of its own; the other three specials share one.
    if (tile) AddKeepSoundKey("CreateColorBomb");
    return tile;
}

Tile* GameBoard::CreateFishBomb(int x, int y, TileColor color, bool isNoneFx) {
    Tile* tile = CreateFishBomb(x, y, color);
    if (tile && !isNoneFx) CreateSpawnParticles(tile->Position());
    if (tile) AddKeepSoundKey("CreateBomb");
    return tile;
}

void GameBoard::CreateSpawnParticles(Engine::Vec2 position) {
    if (fxPool && EffectsShown()) FxPool::Spawn(fxPool->spawnParticles, position);
}

// Gathers points per cell until ShowTileScores pays them out. Begin and end mark the range of
// cells touched, so that the payout need not scan the whole board.
void GameBoard::AddTileScore(int index, int score, bool isKeep) {
    if (index < 0 || static_cast<size_t>(index) >= tileScores.size()) return;
    int& held = tileScores[static_cast<size_t>(index)];
    held = Engine::SaturatingAdd(held, score);
    const size_t at = static_cast<size_t>(index);
    // The end is exclusive and so at least 1 once a cell is in the range, which leaves 0 free to
    // mean empty. Scores in cell 12 and then cell 5 give the range 5 to 13.
    if (scoreCellsEnd == 0) {
        scoreCellsBegin = at;
        scoreCellsEnd = at + 1;
    } else {
        scoreCellsBegin = std::min(scoreCellsBegin, at);
        scoreCellsEnd = std::max(scoreCellsEnd, at + 1);
    }
    // Set but not cleared here: a later score with isKeep false leaves the cell held back.
    if (isKeep) isKeepShowScores[static_cast<size_t>(index)] = true;
}

// Pays out the held scores, one label per cell and one sum for the total. Cells marked as kept are
// left for a later call unless isIncludeKeep is set.
void GameBoard::ShowTileScores(bool isIncludeKeep) {
    int sum = 0;
    const size_t end = std::min(scoreCellsEnd, tileScores.size());
    // Starting at end lets the first kept cell win the min below, and keptEnd at 0 means that none
    // was found.
    size_t keptBegin = end, keptEnd = 0;
    for (size_t i = scoreCellsBegin; i < end; ++i) {
        if (tileScores[i] <= 0) continue;
        if (!isIncludeKeep && isKeepShowScores[i]) {
            keptBegin = std::min(keptBegin, i);
            // The loop runs upwards, so the last kept cell sets the end without a max.
            keptEnd = i + 1;
            continue;
        }
        CreateScoreFont(tileScores[i], static_cast<int>(i));
        sum = Engine::SaturatingAdd(sum, tileScores[i]);
        tileScores[i] = 0;
        isKeepShowScores[i] = false;
    }
    // The range shrinks to the cells still held. If only cell 9 was kept from the range 5 to 13,
    // it becomes 9 to 10; with none kept, both ends return to 0, the empty state AddTileScore
    // looks for.
    scoreCellsBegin = keptEnd > 0 ? keptBegin : 0;
    scoreCellsEnd = keptEnd;
    // The total changes once per call, so the score display gets one update however many cells
    // paid out.
    if (sum > 0) UpdateScore(sum);
}

// The addition saturates, so a very large score stops at the limit and does not wrap around.
void GameBoard::UpdateScore(int score) {
    gameState.score = Engine::SaturatingAdd(gameState.score, score);
    if (gameUi) gameUi->SetScore(gameState.score);
}

// Draws the label only. When effects are off or the pool is absent, the points still count,
// because ShowTileScores sums them itself.
void GameBoard::CreateScoreFont(int score, int tileIndex) {
    if (scoreFontPool && EffectsShown() && tileIndex >= 0 && static_cast<size_t>(tileIndex) < tilePositions.size())
        scoreFontPool->CreateScore(score, tilePositions[static_cast<size_t>(tileIndex)]);
}

void GameBoard::CreateScoreFont(int score, const Tile& tile) {
    CreateScoreFont(score, tile.GetTileIndex(level.width));
}

void GameBoard::VibrationTileMatch() {
    Vibrate(30);
}

void GameBoard::Vibrate(int milliseconds) {
    // canVibrate is checked here and in VibratePattern, so callers need not ask first.
    if (canVibrate) Engine::Device::Current().Vibrate(milliseconds);
}

void GameBoard::VibratePattern(const std::vector<long>& pattern) {
    if (canVibrate) Engine::Device::Current().VibratePattern(pattern, -1);
}

}  // namespace Veldane::Game::Common
