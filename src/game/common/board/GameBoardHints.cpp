// The idle hint and the reshuffle of a board without moves: which move to show, the wiggle of its
// tiles, and the replacement of every plain jewel when nothing can be swapped.
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/ReshuffleHost.h"
#include "game/common/board/TurnHost.h"
#include "game/common/tiles/ColorBomb.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/Tile.h"
#include "game/common/tiles/TilePool.h"

namespace Veldane::Game::Common {

namespace {

bool IsIcedRecord(const LevelTile* record) {
    return record && (record->fwdElementType == ForwardElementType::Ice1 ||
                      record->fwdElementType == ForwardElementType::Ice2);
}

const Jewel* AsSpecialJewel(const Tile* tile) {
    const auto* jewel = AsJewel(tile);
    return jewel && jewel->IsSpecialJewel() ? jewel : nullptr;
}

// Left, right, up, down: the order in which a hint looks at the neighbours.
constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

Engine::Routine WaitThenRun(float seconds, std::function<void()> action) {
    co_await Engine::WaitSeconds{seconds};
    action();
}

}  // namespace

Engine::Routine GameBoard::HighlightRandomMatchAsync() {
    if (currentlyAwarding) {
        suggestedMatchRoutine = {};
        co_return;
    }
    isDoneRegen = false;
    if (!HighlightRandomMatch()) co_await Engine::WaitUntil{[this] { return isDoneRegen; }};
    PlaceTilesOnCells();
    // Several moves: the player is left to look for one. One move only: it is shown at once.
    co_await Engine::WaitSeconds{suggestedCount > 1 ? gpGonst.TimeBetweenRandomMatchSuggestions : 0.1f};
    if (!currentlyAwarding && suggestedCount > 0) ExecuteHint();
    suggestedMatchRoutine = {};
}

bool GameBoard::HighlightRandomMatch() {
    ClearSuggestedMatch();
    // A move with an iced piece is legal but never hinted: the ice would have to go first.
    cellScratch.clear();
    for (size_t i = 0; i < possibleSwaps.size(); ++i) {
        const Swap& s = possibleSwaps[i];
        const Tile* a = s.tileA ? s.tileA->GetComponent<Tile>() : nullptr;
        const Tile* b = s.tileB ? s.tileB->GetComponent<Tile>() : nullptr;
        if (!a || !b) continue;
        if (IsIcedRecord(level.TileAt(a->x, a->y)) || IsIcedRecord(level.TileAt(b->x, b->y))) continue;
        cellScratch.push_back(static_cast<int>(i));
    }
    suggestedCount = static_cast<int>(cellScratch.size());

    if (suggestedCount > 0) {
        const Swap& s = possibleSwaps[static_cast<size_t>(
            cellScratch[static_cast<size_t>(random().Range(suggestedCount))])];
        Tile* a = s.tileA->GetComponent<Tile>();
        Tile* b = s.tileB->GetComponent<Tile>();
        // A piece gone from the board since the search: no hint this time, and no reshuffle.
        if (s.tileA->isDestroyed() || s.tileB->isDestroyed() || GetNewTile(a->x, a->y) != a ||
            GetNewTile(b->x, b->y) != b) {
            suggestedCount = 0;
            return true;
        }
        const int ax = a->x, ay = a->y, bx = b->x, by = b->y;
        SetNewTile(b, ax, ay);
        SetNewTile(a, bx, by);
        if (HasMatch(bx, by))
            GetTilesToHighlight(a, bx, by, suggestedMatch);
        else if (HasMatch(ax, ay))
            GetTilesToHighlight(b, ax, ay, suggestedMatch);
        SetNewTile(a, ax, ay);
        SetNewTile(b, bx, by);
        return true;
    }

    Tile* pairA = nullptr;
    Tile* pairB = nullptr;
    if (FindComboPair(pairA, pairB)) {
        suggestedMatch.push_back(pairA);
        suggestedMatch.push_back(pairB);
        ++suggestedCount;
        return true;
    }

    if (isDoneRegen) return true;  // a reshuffle already ran and found nothing: no hint
    // No move at all: the wave covers the board and every plain jewel is replaced.
    inputLocked = true;  // nothing may be swapped while the pieces are being replaced
    selectedTile = nullptr;
    drag = false;
    if (reshuffleHost) reshuffleHost->OpenRegenLevelPopup();
    ClearSuggestedMatch();
    if (shuffleWaveRoutine) StopRoutine(shuffleWaveRoutine);  // one wave at a time
    if (reshuffleHost)
        reshuffleHost->CreateShuffleWave([this] { OnShuffleWaveCovered(); });
    else
        shuffleWaveRoutine =
            StartRoutine(WaitThenRun(shuffleWaveCoverSeconds, [this] { OnShuffleWaveCovered(); }));
    return false;
}

bool GameBoard::FindComboPair(Tile*& pairA, Tile*& pairB) {
    // Only pieces that can be swapped count: a chained or iced piece next to a special one would
    // be a hint nobody can follow, and would hold back the reshuffle a stuck board needs.
    auto movable = [this](int x, int y) {
        return CerifyTileIndex(x, y) && !IsUnmovable(x + y * level.width);
    };
    Tile* bombA = nullptr;
    Tile* bombB = nullptr;
    for (int x = 0; x < level.width && !bombA; ++x) {
        for (int y = 0; y < level.height && !bombA; ++y) {
            Tile* t = GetNewTile(x, y);
            if (!t || t->tileType != TileType::ColorBomb || !movable(x, y)) continue;
            for (const auto& d : kNeighbours) {
                Tile* n = GetNewTile(x + d[0], y + d[1]);
                // A second colour bomb pairs too: the two fire the board-wide combo.
                if (!n || !movable(x + d[0], y + d[1])) continue;
                if (n->tileType != TileType::Jewel && n->tileType != TileType::ColorBomb) continue;
                bombA = t;
                bombB = n;
                break;
            }
        }
    }
    Tile* specialA = nullptr;
    Tile* specialB = nullptr;
    for (int x = 0; x < level.width && !specialA; ++x) {
        for (int y = 0; y < level.height && !specialA; ++y) {
            Tile* t = GetNewTile(x, y);
            if (!AsSpecialJewel(t) || !movable(x, y)) continue;
            for (const auto& d : kNeighbours) {
                Tile* n = GetNewTile(x + d[0], y + d[1]);
                if (!AsSpecialJewel(n) || !movable(x + d[0], y + d[1])) continue;
                specialA = t;
                specialB = n;
                break;
            }
        }
    }
    if (specialA) {
        // Both kinds found: either is shown, with even odds.
        const bool useBomb = bombA && random().Range(2) == 0;
        pairA = useBomb ? bombA : specialA;
        pairB = useBomb ? bombB : specialB;
        return true;
    }
    if (bombA) {
        pairA = bombA;
        pairB = bombB;
        return true;
    }
    return false;
}

void GameBoard::GetTilesToHighlight(Tile* tile, int x, int y, std::vector<Tile*>& out) {
    out.clear();
    if (!tile) return;
    out.push_back(tile);
    const TileColor c = tile->color;
    const bool tests[3] = {HasHorizontalMatch(x, y), HasVerticalMatch(x, y), HasSquareMatch(x, y)};
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const int p = random().Range(3);
        const int q = random().Range(3);
        std::swap(order[p], order[q]);
    }
    auto addRun = [&](int dx, int dy) {
        for (int i = 1; CanColorMatchTile(x + dx * i, y + dy * i, c); ++i)
            out.push_back(GetNewTile(x + dx * i, y + dy * i));
    };
    for (int k : order) {
        if (!tests[k]) continue;
        if (k == 0) {
            addRun(-1, 0);
            addRun(1, 0);
        } else if (k == 1) {
            addRun(0, -1);
            addRun(0, 1);
        } else {
            auto same = [&](int dx, int dy) { return IsSameColorTile(x + dx, y + dy, c); };
            auto add = [&](int dx, int dy) { out.push_back(GetNewTile(x + dx, y + dy)); };
            if (same(-1, 0) && same(0, -1) && same(-1, -1)) {
                add(-1, -1), add(0, -1), add(-1, 0);
            } else if (same(0, -1) && same(1, -1) && same(1, 0)) {
                add(0, -1), add(1, -1), add(1, 0);
            } else if (same(-1, 0) && same(-1, 1) && same(0, 1)) {
                add(-1, 0), add(-1, 1), add(0, 1);
            } else if (same(1, 0) && same(0, 1) && same(1, 1)) {
                add(1, 0), add(0, 1), add(1, 1);
            }
        }
        return;
    }
}

void GameBoard::ExecuteHint() {
    for (Tile* tile : newTiles)
        if (tile) tile->StopHintTween();
    cellScratch.clear();
    for (Tile* tile : suggestedMatch) {
        if (!tile || !tile->IsActiveSelf()) continue;
        tile->ExecuteHintTween();
        cellScratch.push_back(tile->GetTileIndex(level.width));
    }
    if (trace) trace->OnHint(cellScratch);
}

void GameBoard::ClearSuggestedMatch() {
    for (Tile* tile : suggestedMatch)
        if (tile) tile->StopHintTween();
    suggestedMatch.clear();
    suggestedCount = 0;
}

bool GameBoard::RegenerateLevel() {
    for (int x = 0; x < level.width; ++x) {
        for (int y = 0; y < level.height; ++y) {
            Tile* old = GetNewTile(x, y);
            const auto* jewel = AsJewel(old);
            if (!jewel || jewel->IsSpecialJewel()) continue;
            Tile* fresh = CreateTile_New(x, y);
            if (!fresh) continue;
            old->ExecuteDropComplete(false);
            ReturnTile(*old);
            SetNewTile(fresh, x, y);
            fresh->SetPosition(GetTilePosition(x, y));
        }
    }
    RefreshPossibleSwaps();
    return !possibleSwaps.empty();
}

bool GameBoard::HasReadyMatch() const {
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (HasMatch(x, y)) return true;
    return false;
}

void GameBoard::OnShuffleWaveCovered() {
    if (isDoneRegen) return;
    // Something set the board moving meanwhile; the turn it ends looks for a move again.
    if (!IsSettled()) return;
    // A random deal almost always leaves a move. The first attempts must also leave no line
    // ready-made; later ones settle for a move; a board that deals none gets one planted.
    bool playable = false;
    regenAttempts = 0;
    while (!playable && regenAttempts < MAX_REGEN_ATTEMPTS) {
        ++regenAttempts;
        const bool move = RegenerateLevel();
        playable = move && (regenAttempts > MAX_REGEN_ATTEMPTS / 2 || !HasReadyMatch());
    }
    if (!playable) playable = PlantPossibleMove();
    Tile* comboA = nullptr;
    Tile* comboB = nullptr;
    if (!playable) playable = FindComboPair(comboA, comboB);
    isDoneRegen = true;
    if (trace) trace->OnReshuffle(regenAttempts, playable);
    if (!playable) {
        // No colouring of this board has a move: the try is over, as when the moves run out.
        currentLimit = 0;
        UpdateLimitText();
        if (turnHost) {
            turnHost->CheckEndGame();
            if (turnHost->gameFinished()) return;  // input stays locked
        }
        inputLocked = false;
        return;
    }
    inputLocked = false;
    HighlightRandomMatch();
}

bool GameBoard::PlantPossibleMove() {
    if (!tilePool || level.availableColors.empty()) return false;
    const int w = level.width;
    // Cells that may take a new colour: plain jewels that can match.
    auto recolourable = [this](int x, int y) {
        return CerifyTileIndex(x, y) && IsNormalJewel(GetNewTile(x, y)) && CanMatchTile(x, y);
    };
    auto recolour = [this](int x, int y, TileColor color) {
        Tile* old = GetNewTile(x, y);
        if (old->color == color) return;
        Tile* fresh = TakeTile(tilePool->GetCandyPool(color), x, y);
        if (!fresh) return;
        ReturnTile(*old);
        SetNewTile(fresh, x, y);
        fresh->SetPosition(GetTilePosition(x, y));
    };
    // A piece moves from `from` into `into` and lines up with the two cells of one of the three
    // lines through `into` that do not run back through `from`.
    for (int into = 0; into < CellCount(); ++into) {
        const int ix = into % w, iy = into / w;
        if (IsUnmovable(into)) continue;
        for (const auto& d : kNeighbours) {
            const int fx = ix + d[0], fy = iy + d[1];
            if (!CerifyTileIndex(fx, fy) || IsUnmovable(fx + fy * w) || !recolourable(fx, fy)) continue;
            const int px = -d[1], py = d[0];  // across the move
            const int lines[4][2][2] = {{{-px, -py}, {px, py}},
                                        {{px, py}, {2 * px, 2 * py}},
                                        {{-px, -py}, {-2 * px, -2 * py}},
                                        {{-d[0], -d[1]}, {-2 * d[0], -2 * d[1]}}};
            for (const auto& line : lines) {
                const int ax = ix + line[0][0], ay = iy + line[0][1];
                const int bx = ix + line[1][0], by = iy + line[1][1];
                if (!recolourable(ax, ay) || !recolourable(bx, by)) continue;
                const TileColor was[3] = {GetNewTile(fx, fy)->color, GetNewTile(ax, ay)->color,
                                          GetNewTile(bx, by)->color};
                for (TileColor c : level.availableColors) {
                    recolour(fx, fy, c);
                    recolour(ax, ay, c);
                    recolour(bx, by, c);
                    if (!HasReadyMatch()) {
                        RefreshPossibleSwaps();
                        if (!possibleSwaps.empty()) return true;
                    }
                    // Put back, so a failed try leaves nothing ready-made for the next one.
                    recolour(fx, fy, was[0]);
                    recolour(ax, ay, was[1]);
                    recolour(bx, by, was[2]);
                }
            }
        }
    }
    RefreshPossibleSwaps();
    return !possibleSwaps.empty();
}

}  // namespace Veldane::Game::Common
