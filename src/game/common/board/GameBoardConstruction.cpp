// Building a level on the board, starting, continuing and extending a game.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/FileUtils.h"
#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/GameSceneLink.h"
#include "game/common/board/GameUiView.h"
#include "game/common/fx/FxPool.h"
#include "game/common/level/LevelHandOver.h"
#include "game/common/level/LevelLimits.h"
#include "game/common/match/MissionPickPool.h"
#include "game/common/match/ScoreFontPool.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/TilePool.h"
#include "logging/DebugLog.h"
#include "presentation/ObjectShaker.h"
#include "services/FirebaseManager.h"

namespace Veldane::Game::Common {

namespace {
// Turns a Level record into a playable board and sets the moves of the running game. LoadLevel
// refuses a record with a text in lastLoadError or stores it in level, from which ResetLevelData
// rebuilds in a fixed order: goals, tiles, positions, border, layers, camera, start booster,
// swaps. The per-cell arrays share the index x + y * width, so one number finds a cell's tile,
// position and layers. Awake must run before the first load: the level check reads the tuning and
// the border the angles set there. StartGame and Continue then unlock input on the finished board.
constexpr const char* SELECT_INTERFACE_TEMPLATE = "SelectInterface";

// The target is assigned only after a successful read, so a missing or damaged file leaves the
// values it already had and costs no more than a warning.
template <class T>
void LoadTuning(const char* path, T& out) {
    Engine::JsonResult<T> result = Core::FileUtils::LoadJsonFile<T>(path);
    if (result.value)
        out = std::move(*result.value);
    else
        Logging::DebugLog::Warning(std::string("board: tuning '") + path + "' unreadable, defaults kept: " +
                                   result.ErrorText());
}
}  // namespace

GameBoard::GameBoard() = default;
GameBoard::~GameBoard() = default;

void GameBoard::Awake() {
    SetReceivesUpdates(true);
    LoadTuning(SENSITIVITY_CONSTANTS_PATH, sstvtConst);
    LoadTuning(GAME_PLAY_CONSTANTS_PATH, gpGonst);
    LoadTuning(SCORE_CONSTANTS_PATH, scoreConst);

    // Angles are in degrees, measured from a piece's Up pose. BuildBackGroundEdge looks them up
    // for the pieces it places, so they have to be set before the first level is built.
    edgeQuaternionDir.InitQuaternionDir(Define::eDir::Up, 0.0f);
    edgeQuaternionDir.InitQuaternionDir(Define::eDir::Down, 180.0f);
    edgeQuaternionDir.InitQuaternionDir(Define::eDir::Left, 90.0f);
    edgeQuaternionDir.InitQuaternionDir(Define::eDir::Right, -90.0f);

    // The marker hangs under the shaker's object when there is one, so it moves together with what
    // is shaken; otherwise the board itself is the parent.
    Engine::GameObject* markerParent = tilesShaker ? &tilesShaker->gameObject() : &gameObject();
    if (world().HasTemplate(SELECT_INTERFACE_TEMPLATE)) {
        selectInterface = world().Instantiate(SELECT_INTERFACE_TEMPLATE, markerParent);
        if (selectInterface) selectInterface->SetActive(false);
    }
    SetActiveColorbombPanel(false);
    MakeBoosterHook();
}

void GameBoard::InitializeObjectPools() {
    if (tilePool) tilePool->InitializePools();
}

bool GameBoard::LoadConfiguration() {
    Engine::JsonResult<GameConfiguration> config = Core::FileUtils::LoadJsonFile<GameConfiguration>(GAME_CONFIGURATION_PATH);
    if (!config.value) {
        // As the persistent manager does: a damaged configuration costs the economy settings,
        // not the game; the board plays on the built-in defaults.
        Logging::DebugLog::Error(config.ErrorText() + "; the board uses the default configuration");
        // Assigning a fresh object also drops settings from an earlier successful load, so a
        // failed read gives the same defaults whether or not a level was played before.
        gameConfig = GameConfiguration();
        return true;
    }
    gameConfig = std::move(*config.value);
    return true;
}

// The hand-over record wins over the persistent manager, and level 1 is the answer when neither
// exists. TakeStartBooster looks in the same two places in the same order.
int GameBoard::SelectedLevel() const {
    if (handOver) return handOver->lastSelectedLevel;
    if (PuzzleMatchManager::instance) return PuzzleMatchManager::instance->lastSelectedLevel;
    return 1;
}

// Reading the booster also uses it up: with 2 stored, this call returns 2 and leaves -1, so the
// next build gets -1 and no booster. Without a source the result is -1 as well.
int GameBoard::TakeStartBooster() {
    int* index = handOver ? &handOver->startBoosterTypeIndex
                          : PuzzleMatchManager::instance ? &PuzzleMatchManager::instance->startBoosterTypeIndex : nullptr;
    if (!index) return -1;
    return std::exchange(*index, -1);
}

// The file is chosen by SelectedLevel, and the overload taking a Level does the rest. A failed
// read returns before level is touched, so the board already built stays as it was, with the
// reason in lastLoadError.
bool GameBoard::LoadLevel() {
    if (!LoadConfiguration()) return false;
    const int number = SelectedLevel();
    Engine::JsonResult<Level> read = Core::FileUtils::LoadJsonFile<Level>(LevelPath(number));
    if (!read.value) {
        lastLoadError = read.ErrorText();
        return false;
    }
    return LoadLevel(std::move(*read.value));
}

// Takes the record by value and moves it into level only after both checks pass. A refusal
// therefore leaves the current level and its pieces intact.
bool GameBoard::LoadLevel(Level levelRecord) {
    // A level read by the reader has passed these checks; one built in code may not have.
    const long long cells = static_cast<long long>(levelRecord.width) * levelRecord.height;
    // Each side is tested by itself because a product alone can mislead: -3 x -3 gives 9 and would
    // match nine tiles. The product is taken in long long, so 70000 x 70000 is compared as
    // 4900000000 instead of overflowing an int.
    if (levelRecord.width <= 0 || levelRecord.height <= 0 || static_cast<long long>(levelRecord.tiles.size()) != cells) {
        lastLoadError = "level " + std::to_string(levelRecord.id) + ": " + std::to_string(levelRecord.width) + " x " +
                        std::to_string(levelRecord.height) + " board with " + std::to_string(levelRecord.tiles.size()) +
                        " cell entries";
        return false;
    }
    // What the game cannot show or play is refused in the checker's words.
    if (const auto problems = LevelLimits::Check(levelRecord, gpGonst); !problems.empty()) {
        lastLoadError = "level " + std::to_string(levelRecord.id) + ": " + LevelLimits::Describe(problems);
        return false;
    }
    level = std::move(levelRecord);
    holeMaskRecords.clear();  // a new level's records may sit where the old ones were
    lastLoadError.clear();
    // A fresh try: until a booster, a continue or an advert helps, its result is unassisted.
    Core::FirebaseManager::Instance().isPureRecordClear = true;
    // Comes after the record flag is raised, because the rebuild lowers that flag again when it
    // finds a start booster.
    ResetLevelData();
    return true;
}

// Keys, setups and pools are filled side by side, so one index fits all three. It is not the index
// of the goal: with a score goal first, then a candy and an element goal, the candy gets 0 and the
// element 1. The method also fills eligibleCollectables and may raise isHoneyStage, so
// ResetLevelData has to clear both before calling it.
void GameBoard::SetUpMissionPicks() {
    missionPickKeys.clear();
    missionPickSetups.clear();
    // Icons of an earlier build never land: their counts went with that level.
    if (missionPickPool) {
        missionPickPool->ResetPools();
        missionPickPool->random = &random();
    }
    activeMissionPickCount = 0;
    pickTweenTime = defaultPickTweenTime;
    pickTweenTimeCount = 0.0f;
    for (const auto& goal : level.goals) {
        MissionPickSetup setup;
        if (auto* g = dynamic_cast<const CollectCandyGoal*>(goal.get())) {
            setup.key = std::string(Engine::EnumToName(g->jewelType));
            setup.spriteName = setup.key + "Jewel";
            // Candy goals can be large, so their pool is capped: with missionPickSize at 20, a
            // goal of 60 gets 20 icons and a goal of 12 gets 12. The other kinds get one icon for
            // each piece wanted.
            setup.size = std::min(missionPickSize, g->amount);
        } else if (auto* g = dynamic_cast<const CollectElementGoal*>(goal.get())) {
            setup.key = std::string(Engine::EnumToName(g->elementType));
            if (g->elementType == ElementType::Honey) isHoneyStage = true;
            // Only the picture differs for honey; the key keeps the enum name.
            setup.spriteName = g->elementType == ElementType::Honey ? "Bubble" : setup.key;
            setup.size = g->amount;
        } else if (auto* g = dynamic_cast<const CollectForwardElementGoal*>(goal.get())) {
            setup.key = std::string(Engine::EnumToName(g->fwdElementType));
            setup.spriteName = setup.key;
            setup.size = g->amount;
        } else if (auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal.get())) {
            setup.key = std::string(Engine::EnumToName(g->specialBlockType));
            switch (g->specialBlockType) {
                // Both shell states show the same sprite but keep separate keys, since the key was
                // taken from the block type above.
                case SpecialBlockType::SeaShellOn:
                case SpecialBlockType::SeaShellOff: setup.spriteName = "Pearl"; break;
                case SpecialBlockType::SilverCoinBox: setup.spriteName = "SilverCoin"; break;
                default: setup.spriteName = setup.key; break;
            }
            setup.size = g->amount;
        } else if (auto* g = dynamic_cast<const CollectCollectableGoal*>(goal.get())) {
            setup.key = std::string(Engine::EnumToName(g->collectableType));
            setup.spriteName = setup.key;
            setup.size = g->amount;
            // One entry is added for each piece wanted. CreateTiles strikes one off for each
            // matching piece the level already holds, so a goal of 3 with 1 on the board leaves 2
            // entries.
            for (int i = 0; i < g->amount; ++i) eligibleCollectables.push_back(g->collectableType);
        } else if (auto* g = dynamic_cast<const CollectGoldBarGoal*>(goal.get())) {
            setup.key = "GoldBar";
            setup.spriteName = "GoldBar";
            setup.size = g->amount;
        } else {
            continue;  // a score goal flies no icons
        }
        // The key is pushed before the pool is created, so size minus one is this goal's index.
        // The setup is moved away last, because CreatePool still needs its sprite name.
        missionPickKeys.push_back(setup.key);
        if (missionPickPool)
            missionPickPool->CreatePool(static_cast<int>(missionPickKeys.size()) - 1, setup.spriteName, setup.size);
        missionPickSetups.push_back(std::move(setup));
    }
}

// Has to run before the arrays are cleared or refilled, since they hold the board's pointers to
// these objects. On the first build the lists are empty and nothing happens.
void GameBoard::ReturnPreviousBuild() {
    // The tile pools' own reset leaves colour bombs and layers out, so the board hands back
    // everything it placed itself.
    for (Tile*& tile : newTiles) {
        if (tile) ReturnTile(*tile);
        tile = nullptr;
    }
    for (Tile* tile : holeDropTileList) ReturnTile(*tile);
    holeDropTileList.clear();
    for (auto* list : {&honeys, &syrups1, &syrups2, &dust1, &dust2, &ices1, &ices2, &chain1, &chain2}) {
        // The lists hold null for cells without that layer, and an object goes back only through
        // its PooledObject component.
        for (Engine::GameObject* o : *list)
            if (o)
                if (auto* marker = o->GetComponent<Core::PooledObject>()) marker->ReturnObject();
        list->clear();
    }
}

// Expects level to be filled and checked already. The same steps serve a first build and a
// rebuild, so each container that is appended to later has to be emptied here first.
void GameBoard::ResetLevelData() {
    ReturnPreviousBuild();
    // 1. The level is in place (LoadLevel); tell the scene about it.
    inputLocked = false;
    if (gameScene) {
        gameScene->SetBoosterBarData(level);
        gameScene->SetAdsBoosterType();
    }
    // 2. No hint survives a rebuild.
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    ClearSuggestedMatch();

    // 3. Per-cell arrays.
    const int n = CellCount();
    // The pool gets its camera before it is initialised, and its size follows the cell count of
    // this level.
    if (scoreFontPool) {
        scoreFontPool->tileCam = tileCam;
        scoreFontPool->InitializePool(n);
    }
    newTiles.assign(static_cast<size_t>(n), nullptr);
    tileScores.assign(static_cast<size_t>(n), 0);
    isKeepShowScores.assign(static_cast<size_t>(n), false);
    scoreCellsBegin = scoreCellsEnd = 0;
    for (auto* list : {&honeys, &syrups1, &syrups2, &dust1, &dust2, &ices1, &ices2, &chain1, &chain2}) {
        list->clear();
        // Reserved but left empty: CreateLayers pushes exactly one entry per cell into each list,
        // and that is what makes the position in a list equal the cell index.
        list->reserve(static_cast<size_t>(n));
    }
    // Emptied before SetUpMissionPicks refills it from the goals; clearing it later would lose the
    // pieces still to be brought.
    eligibleCollectables.clear();
    collectables.clear();
    // Starts false and is raised again by a honey goal or by a honey layer on a cell that is no
    // hole.
    isHoneyStage = false;

    // 4. Goal picks.
    SetUpMissionPicks();

    // 5. Counters and the game UI.
    currentlyAwarding = false;
    isGameFinished = false;
    currentLimit = level.limit;
    consecutiveCascades = 0;
    gameState.Reset();
    if (gameUi) {
        gameUi->SetLimit(currentLimit);
        gameUi->SetGoals(level.goals, true);
        gameUi->SetLevel(level.id);
        gameUi->InitializeProgressBar(level.score1, level.score2, level.score3, level.maxScore);
    }

    // 6. Everything back to the pools; the pieces made once per level go with the level.
    for (Engine::GameObject** set : {&borderSet, &curveSet, &markSet}) {
        if (*set) world().Destroy(**set);
    }
    // New parents are made at once, because BuildBackGroundEdge hangs its pieces under them. The
    // pivots are optional, with the board as the fallback parent.
    borderSet = &world().CreateObject("LevelBorder", edgePivot ? edgePivot : &gameObject());
    curveSet = &world().CreateObject("LevelCurves", edgeCurvePivot ? edgeCurvePivot : &gameObject());
    markSet = &world().CreateObject("LevelMarks", &gameObject());
    // The pools are reset before CreateTiles draws from them. In the reverse order the reset would
    // take back the pieces just placed.
    if (tilePool) tilePool->ResetPools();
    if (fxPool) fxPool->ResetPools();
    ResetFish();
    if (scoreFontPool) scoreFontPool->ResetPool();
    // PlacePositionsAndBackgrounds appends to this list, so leftovers would shift each position
    // away from its cell index.
    tilePositions.clear();
    possibleSwaps.clear();
    swapSearchValid = false;
    holeDropTileList.clear();

    // 7.-11. Pieces, positions and backgrounds, gold bars, border, ceilings, layers.
    CreateTiles();
    PlacePositionsAndBackgrounds();
    CreateGoldBars();
    BuildBackGroundEdge();
    MakeCeilingIndexes();
    CreateLayers();

    // 12. Camera.
    SetCamera();

    // 13. The booster chosen before the level, used once. A board that starts with one won by a
    // video is a helped try; marking it only before the load would be undone by the load itself.
    const int startBooster = TakeStartBooster();
    // A stored booster of 0 or more counts as help, while -1 leaves the record flag as LoadLevel
    // set it.
    if (startBooster >= 0) Core::FirebaseManager::Instance().isPureRecordClear = false;
    // Called for -1 too, since it also plays the keep sounds, which do not depend on a booster.
    CreateBombRandomMap(startBooster);

    // 14.
    possibleSwaps = DetectPossibleSwaps();
    swapSearchValid = false;
}

// Walks the cells twice, and each cell is handled in exactly one of the passes. An empty or
// missing record belongs to the first pass and stores null in newTiles.
void GameBoard::CreateTiles() {
    bool measured = false;
    auto build = [&](bool randomLevelPass) {
        const int n = CellCount();
        for (int index = 0; index < n; ++index) {
            const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
            const auto* jewelRecord = dynamic_cast<const JewelTile*>(record);
            const bool isRandomLevel = jewelRecord && jewelRecord->type == JewelType::RandomLevelJewel;
            if (isRandomLevel != randomLevelPass) continue;
            const int x = index % level.width;
            const int y = index / level.width;
            Tile* tile = CreateTileFromLevel(record, x, y);
            // The first tile SetTileInfo accepts fixes the cell size; after that the test is
            // skipped.
            if (tile && !measured) measured = SetTileInfo(*tile);
            if (auto* collectable = dynamic_cast<Collectable*>(tile)) {
                // Removes a single match, not all equal ones, because the list counts pieces. A
                // collectable no goal asks for removes nothing but is still added to collectables.
                auto it = std::find(eligibleCollectables.begin(), eligibleCollectables.end(), collectable->type);
                if (it != eligibleCollectables.end()) eligibleCollectables.erase(it);
                collectables.push_back(collectable);
            }
            newTiles[static_cast<size_t>(index)] = tile;
        }
    };
    // Random-level jewels come last, so their colours are chosen against every neighbour.
    build(false);
    build(true);
    // With no jewel to measure, the current size is passed through again, because the half extents
    // still have to be worked out for this level's width and height.
    if (!measured) SetCellSize(tileW, tileH);
}

// Picks the pool by the record's actual type and returns null when nothing should stand on the
// cell. Callers must accept null, as it is also the answer for types outside the handled ranges
// and for a level without a tile pool.
Tile* GameBoard::CreateTileFromLevel(const LevelTile* record, int x, int y) {
    if (!record || !tilePool) return nullptr;
    if (auto* r = dynamic_cast<const JewelTile*>(record)) {
        const int type = static_cast<int>(r->type);
        // Jewel types 0 to 5 are the plain colours, one below their TileColor value: type 0 takes
        // colour 1 and type 5 takes colour 6.
        if (type >= 0 && type <= 5) return TakeTile(tilePool->GetCandyPool(static_cast<TileColor>(type + 1)), x, y);
        if (r->type == JewelType::RandomLevelJewel) return CreateTile_New(x, y);
        if (r->type != JewelType::RandomJewel) return nullptr;
        auto* tile = dynamic_cast<RandomJewel*>(TakeTile(tilePool->randomJewelPool, x, y));
        if (!tile) return nullptr;
        // A random jewel without a colour of its own gets a random one, as for "Random".
        if (r->jewelColor == TileColor::Random || r->jewelColor == TileColor::None) {
            tile->SetRandomColor();
        } else {
            tile->color = r->jewelColor;
        }
        // Comes after both branches, so the picture matches the colour that was finally chosen.
        tile->SetSpriteJewelColor();
        return tile;
    }
    if (auto* r = dynamic_cast<const SpecialJewelTile*>(record)) {
        const int type = static_cast<int>(r->type);
        if (r->type == SpecialJewelType::ColorBomb) return TakeTile(tilePool->colorBombCandyPool, x, y);
        if (type < 0 || type > 17) return nullptr;
        // The 18 types form three groups of six with the same colour order. Type 8 gives 8 % 6 + 1
        // = 3 and falls in the vertical striped group; type 14 also gives colour 3 but is wrapped.
        // The colour bomb is handled before this, as it has no colour.
        const TileColor color = static_cast<TileColor>(type % 6 + 1);
        if (type < 6) return TakeTile(tilePool->GetStripedCandyPool(LineDirection::Horizontal, color), x, y);
        if (type < 12) return TakeTile(tilePool->GetStripedCandyPool(LineDirection::Vertical, color), x, y);
        return TakeTile(tilePool->GetWrappedCandyPool(color), x, y);
    }
    if (auto* r = dynamic_cast<const SpecialBlockTile*>(record)) {
        auto* block = dynamic_cast<SpecialBlock*>(TakeTile(tilePool->GetSpecialBlockPool(r->type), x, y));
        if (!block) return nullptr;
        // A pooled block may have served before, so its state is set anew. Of the types below,
        // just Barrel1 and WoodenBox1 then take the record's colour; the others stay at None,
        // although ShowColorSprite gets the record's colour for each type.
        block->color = TileColor::None;
        block->isLastChanged = false;
        const char* stem = nullptr;
        switch (r->type) {
            case SpecialBlockType::Barrel1: block->color = r->jewelColor; stem = "Barrel"; break;
            case SpecialBlockType::Barrel2: stem = "Barrel"; break;
            case SpecialBlockType::Orange: stem = "Orange"; break;
            case SpecialBlockType::WoodenBox1: block->color = r->jewelColor; stem = "WoodenBox"; break;
            case SpecialBlockType::WoodenBox2: stem = "WoodenBox"; break;
            default: break;
        }
        block->ShowColorSprite(r->jewelColor, stem);
        return block;
    }
    if (auto* r = dynamic_cast<const CollectableTile*>(record)) {
        return TakeTile(tilePool->GetCollectablePool(r->type), x, y);
    }
    return nullptr;  // empty cells, holes and plain records start without a piece
}

// Accepts jewels with a sprite renderer and returns false for anything else, which makes
// CreateTiles try the next tile.
bool GameBoard::SetTileInfo(const Tile& tile) {
    if (!dynamic_cast<const Jewel*>(&tile) || !tile.spriteRenderer) return false;
    const Engine::Vec2 scale = tile.spriteRenderer->transform().lossyScale();
    // Sprite size times world scale gives the size on the board. The absolute value keeps a
    // mirrored sprite from giving a negative cell: 1.2 with a scale of -1 is still 1.2.
    SetCellSize(std::fabs(tile.spriteRenderer->size.x * scale.x), std::fabs(tile.spriteRenderer->size.y * scale.y));
    return true;
}

// Stores the cell size and everything derived from it, so the values cannot drift apart. It reads
// level.width and level.height and must be repeated for each level.
void GameBoard::SetCellSize(float w, float h) {
    tileW = w;
    tileH = h;
    tileD = std::sqrt(w * w + h * h);
    const float gravity = sstvtConst.gravity > 0.0f ? sstvtConst.gravity : 9.8f;
    // This is the mean speed of a free fall through one cell. For h = 1 and gravity 9.8 the fall
    // takes about 0.45 s, so the speed is about 2.21. A height of zero gives 0 instead of a
    // division by zero.
    tileFadeSpeed = h > 0.0f ? h / std::sqrt(2.0f * h / gravity) : 0.0f;
    // Measures from the middle of the board to the centre of the outermost column, hence width -
    // 1: nine columns of width 1 give 4.
    halfWidth = w * static_cast<float>(level.width - 1) / 2.0f;
    halfHeight = h * static_cast<float>(level.height - 1) / 2.0f;
}

// Rows are the outer loop, so positions are appended in cell index order.
void GameBoard::PlacePositionsAndBackgrounds() {
    tilePositions.reserve(static_cast<size_t>(CellCount()));
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const Engine::Vec2 p = ComputeTilePosition(x, y);
            const int index = x + y * level.width;
            if (Tile* tile = newTiles[static_cast<size_t>(index)]) tile->SetPosition(p);
            // Stored before the hole test, because holes need a position too: it keeps the list
            // aligned, and border pieces are placed in holes.
            tilePositions.push_back(p);
            if (IsHole(index) || !tilePool) continue;
            // A checkerboard with a dark cell at (0, 0).
            Core::ObjectPool* pool = (x + y) % 2 == 0 ? tilePool->darkBgTilePool : tilePool->lightBgTilePool;
            PlaceLayer(pool, index);
        }
    }
    if (fxPool && !tilePositions.empty()) {
        // Both corners start at a real position, not at zero, so the bounds do not stretch to the
        // origin. Holes are included.
        Engine::Vec2 min = tilePositions.front(), max = min;
        for (const Engine::Vec2 p : tilePositions) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        fxPool->SetBoardBounds(min, max);
    }
}

// Returns null when there is no pool or the pool gives no object; CreateLayers stores that null as
// "no layer here".
Engine::GameObject* GameBoard::PlaceLayer(Core::ObjectPool* pool, int index) {
    if (!pool) return nullptr;
    Engine::GameObject* o = pool->GetObject();
    if (o) o->transform().SetPosition(GetTilePosition(index));
    return o;
}

// Finds the smallest y in each column that is no hole. With holes at y 0 and 1 the ceiling is 2; a
// column made of holes alone keeps 0.
void GameBoard::MakeCeilingIndexes() {
    ceilingIndexes.assign(static_cast<size_t>(level.width), 0);
    dropTileCount.assign(static_cast<size_t>(level.width), 0);
    for (int x = 0; x < level.width; ++x) {
        for (int y = 0; y < level.height; ++y) {
            if (!IsHole(x + y * level.width)) {
                ceilingIndexes[static_cast<size_t>(x)] = y;
                break;
            }
        }
    }
}

// Pushes one entry per cell into all nine lists, null where the layer is of another kind. A Syrup1
// at cell 12 ends up in syrups1[12], while the other element lists hold null there. The lists must
// be empty on entry.
void GameBoard::CreateLayers() {
    const int n = CellCount();
    for (int index = 0; index < n; ++index) {
        const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
        const ElementType element = record ? record->elementType : ElementType::None;
        const ForwardElementType forward = record ? record->fwdElementType : ForwardElementType::None;
        // Holes are no cells: no layer is shown on them, whatever the file says.
        const bool hole = IsHole(index);
        Engine::GameObject* elementObject =
            hole || !tilePool ? nullptr : PlaceLayer(tilePool->GetElementPool(element), index);
        honeys.push_back(element == ElementType::Honey ? elementObject : nullptr);
        syrups1.push_back(element == ElementType::Syrup1 ? elementObject : nullptr);
        syrups2.push_back(element == ElementType::Syrup2 ? elementObject : nullptr);
        dust1.push_back(element == ElementType::Dust1 ? elementObject : nullptr);
        dust2.push_back(element == ElementType::Dust2 ? elementObject : nullptr);
        if (element == ElementType::Honey && !hole) isHoneyStage = true;
        Engine::GameObject* forwardObject =
            hole || !tilePool ? nullptr : PlaceLayer(tilePool->GetForwardElementPool(forward), index);
        ices1.push_back(forward == ForwardElementType::Ice1 ? forwardObject : nullptr);
        ices2.push_back(forward == ForwardElementType::Ice2 ? forwardObject : nullptr);
        chain1.push_back(forward == ForwardElementType::Chain1 ? forwardObject : nullptr);
        chain2.push_back(forward == ForwardElementType::Chain2 ? forwardObject : nullptr);
    }
}

void GameBoard::SetCamera() {
    if (!tileCam) return;
    const float w = tileW;
    // The orthographic size is half the visible height, so the wanted width is multiplied by the
    // aspect and halved. With w = 0.8 and nine columns the width is 0.8 + 7.2 = 8, and at 1.775
    // the size is 7.1. Taller screens raise it to keep that width; an unknown screen width falls
    // back to 1.775.
    const float aspect = tileCam->screenWidth > 0.0f ? tileCam->screenHeight / tileCam->screenWidth : 1.775f;
    // Always room for maxMapWidth columns plus a margin, whatever this level's own width.
    tileCam->orthographicSize = ((1.6f - w) + w * static_cast<float>(gpGonst.maxMapWidth)) * std::max(aspect, 1.775f) * 0.5f;
    // The board sits in the middle of the band between the goal bar and the booster bar: the
    // camera looks that far above the board centre.
    const float centreY = boardCenter ? boardCenter->position().y : 0.0f;
    // A taller bottom bar gives a negative offset: 200 above and 300 below make -50 pixels, so the
    // camera looks lower and the board appears higher. The conversion to world units comes after
    // the orthographic size is set, since it depends on the zoom.
    const float bandOffsetPixels = (topBarPixels - bottomBarPixels) * 0.5f;
    tileCam->position = {0.0f, centreY + bandOffsetPixels * tileCam->WorldPerPixel()};
}

// Swaps one random normal jewel for the booster piece of index 0 to 3; other values change no
// tile. If no normal jewel exists, the board stays as it is.
void GameBoard::CreateBombRandomMap(int bombIndex) {
    if (bombIndex >= 0 && bombIndex <= 3) {
        const int index = GetRandomTileIndex([](const Tile& t) { return IsNormalJewel(&t); });
        if (index >= 0) {
            Tile* jewel = newTiles[static_cast<size_t>(index)];
            // Colour and cell are read before the jewel is destroyed, because the new piece takes
            // both over.
            const TileColor color = jewel->color;
            const int x = index % level.width;
            const int y = index / level.width;
            DestroyTileNoneFX(jewel);
            switch (bombIndex) {
                case 0:
                    CreateLineJewel(x, y, color, random().Range(2) == 0 ? LineDirection::Horizontal : LineDirection::Vertical);
                    break;
                case 1: CreateCrash(x, y, color); break;
                case 2: CreateFishBomb(x, y, color); break;
                default: CreateColorBomb(x, y); break;
            }
        }
    }
    PlayKeepSounds();
    // The new piece can open or close swaps, so the list is searched again.
    if (bombIndex >= 0 && bombIndex <= 3) {
        possibleSwaps = DetectPossibleSwaps();
        swapSearchValid = false;
    }
}

void GameBoard::StartGame() {
    inputLocked = false;
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    // The earlier hint routine was stopped first, so two of them do not run side by side.
    suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
}

// Unlocks input and restarts the hint like StartGame, but sets the moves as well. With 2 left and
// numExtraMoves at 5 the player has 5, not 7; AddMoveStart is the one that adds.
void GameBoard::Continue() {
    inputLocked = false;
    // Replaces the moves left, whatever they were; never more than a level may hold.
    currentLimit = std::clamp(gameConfig.numExtraMoves, 0, LevelLimits::MAX_MOVE_LIMIT);
    UpdateLimitText();
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
}

void GameBoard::AddMoveStart(int moveCount) {
    // Summed in long long, so a large moveCount cannot overflow before the clamp. A negative count
    // takes moves away and stops at 0.
    currentLimit = static_cast<int>(std::clamp<long long>(static_cast<long long>(currentLimit) + moveCount, 0,
                                                          LevelLimits::MAX_MOVE_LIMIT));
    UpdateLimitText();
}

void GameBoard::UpdateLimitText() {
    if (gameUi) gameUi->SetLimit(currentLimit);
}

void GameBoard::ShakeTiles() {
    // The award sets off a blast every moment; shaking through all of it would only blur it.
    if (currentlyAwarding || !tilesShaker) return;
    tilesShaker->ShakeObjectOnlyHorizontal();
}

// Zero without a shaker, so callers can add it without a test.
Engine::Vec2 GameBoard::ShakeOffset() const {
    return tilesShaker ? tilesShaker->offset() : Engine::Vec2{};
}

void GameBoard::SetActiveColorbombPanel(bool isActive) {
    if (colorbombPanel) colorbombPanel->SetActive(isActive);
}

}  // namespace Veldane::Game::Common
