#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "define/Define.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PlacementBatch.h"
#include "engine/RenderList.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "game/common/board/BoardGravityState.h"
#include "game/common/board/BoardMatchState.h"
#include "game/common/board/BoardSounds.h"
#include "game/common/level/GameConfiguration.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Level.h"
#include "game/common/level/ScoreConstants.h"
#include "game/common/level/SensitivityConstants.h"
#include "game/common/match/ComboDetector.h"
#include "game/common/match/Match.h"
#include "game/common/match/MatchFinder.h"
#include "game/common/match/MatchGrid.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Engine {
class GameObject;
class Transform;
}  // namespace Veldane::Engine
namespace Veldane::Core {
class ObjectPool;
}
namespace Veldane::Presentation {
class ObjectShaker;
}

namespace Veldane::Game::Common {

class Tile;
class Jewel;
class TilePool;
class FxPool;
class ScoreFontPool;
class GameUiView;
class GameSceneLink;
class ReshuffleHost;
class FishBombFlyPool;
class FishMove;
class BoardSoundPlayer;
class MissionPickPool;
class BoardTrace;
class SequentialExplodeSystem;
class SpecialBlock;
class TurnHost;
class BoosterButtonLink;
class BoosterHookAnimation;
struct BoardCamera;
struct LevelHandOver;

// The board of one level: the cells, the level records (whose layer fields are the live layer
// state), the counters and the routines of the turn cycle. Its behaviour is split by concern:
// GameBoardConstruction.cpp (building a level, starting and continuing a game),
// GameBoardEdges.cpp (the border), GameBoardGoldBars.cpp, GameBoardQueries.cpp (cell queries),
// GameBoardTiles.cpp (making and removing pieces), GameBoardUpdate.cpp (the per-frame step),
// GameBoardMissions.cpp (goal icons), GameBoardAward.cpp (the win) and GameBoardTurn.cpp (the
// seams where the turn cycle plugs in).
class GameBoard final : public Engine::Component, public BoardMatchState, public BoardGravityState {
public:
    // A gold bar: the cells it covers, top-left first, row by row.
    struct GoldBarLevelData {
        GoldBarType goldBarType = GoldBarType::None;
        std::vector<int> indexes;
        Engine::GameObject* goldBar = nullptr;  // non-owning: a child of the board
        bool collected = false;                 // freed once; a later clearing does nothing

        explicit GoldBarLevelData(GoldBarType type);
        void InitIndex(int firstIndex, int width);
        bool ContainIndex(int index) const;
        // Columns and rows covered, as the type's name reads them (Goldbar2x3: 2 columns, 3 rows).
        static void Size(GoldBarType type, int& columns, int& rows);
    };

    // The border piece a cell carries: piece index x 10 + direction bits, or 30 with straight edges.
    struct BGEdgeData {
        static constexpr int Up = 1;
        static constexpr int Down = 2;
        static constexpr int Left = 4;
        static constexpr int Right = 8;

        int edgeType = 0;
        int edgeI = 0;

        void Initialize(int prfIdx, int dir) {
            edgeType = prfIdx * 10 + dir;
            edgeI = 0;
        }
        void AddEdge_I(int dir) {
            edgeType = 30;
            edgeI |= dir;
        }
        bool IsEdge_I(int dir) const { return (edgeI & dir) == dir; }
    };

    // Rotations (degrees) of the border pieces by eDir.
    struct QuaternionDir {
        float qUp = 0.0f;
        float qLeft = 0.0f;
        float qDown = 0.0f;
        float qRight = 0.0f;

        void InitQuaternionDir(Define::eDir dir, float degrees);
        float GetQuaternionDir(Define::eDir dir) const;
    };

    // What a goal's flying icons look like and how many may fly at once.
    struct MissionPickSetup {
        std::string key;
        std::string spriteName;
        int size = 0;
    };

    static constexpr int EDGE_E = 0;
    static constexpr int EDGE_A = 1;
    static constexpr int EDGE_C = 2;
    static constexpr int EDGE_I = 3;
    static constexpr int EDGE_L = 4;
    static constexpr int EDGE_U = 5;

    // Draw order on the board's sorting layer, back to front.
    static constexpr int SORT_EDGE = 0;
    static constexpr int SORT_BACKGROUND = 1;
    static constexpr int SORT_GOLDBAR = 2;
    static constexpr int SORT_ELEMENT = 3;
    static constexpr int SORT_PIECE = 4;
    static constexpr int SORT_FORWARD = 5;
    static constexpr int SORT_EFFECT = 6;
    static constexpr int SORT_MARKER = 7;
    static constexpr int SORTING_LAYER = 1;

    GameBoard();
    ~GameBoard() override;

    // --- links set on the board's scene object (non-owning) --------------------------------
    GameSceneLink* gameScene = nullptr;
    GameUiView* gameUi = nullptr;
    TilePool* tilePool = nullptr;
    ScoreFontPool* scoreFontPool = nullptr;
    FxPool* fxPool = nullptr;
    MissionPickPool* missionPickPool = nullptr;
    int missionPickSize = 10;
    Engine::Transform* boardCenter = nullptr;   // reference for the board's height
    Presentation::ObjectShaker* tilesShaker = nullptr;  // moves the whole board; its object holds the marker
    BoardCamera* tileCam = nullptr;
    Engine::GameObject* edgePivot = nullptr;       // parent of the E and A border pieces
    Engine::GameObject* edgeCurvePivot = nullptr;  // parent of the L and U border pieces
    std::array<std::string, 6> edgeTemplates{"Edges/EdgeE", "Edges/EdgeA", "Edges/EdgeC",
                                             "Edges/EdgeI", "Edges/EdgeL", "Edges/EdgeU"};
    std::string despawnArrowTemplate = "DespawnArrow";
    Engine::GameObject* colorbombPanel = nullptr;
    BoardSoundPlayer* soundPlayer = nullptr;
    // lastSelectedLevel and startBoosterTypeIndex; none: the persistent manager's own values.
    LevelHandOver* handOver = nullptr;
    Engine::Random* randomSource = nullptr;  // the game's one random source; none: the board's own
    // Screen pixels taken by the goal bar above and the booster bar below the board.
    float topBarPixels = 220.0f;
    float bottomBarPixels = 200.0f;

    // --- level and counters ------------------------------------------------------------------
    Level level;
    GameState gameState;
    int currentLimit = 0;
    int clearMoveCount = 0;
    GameConfiguration gameConfig;
    int consecutiveCascades = 0;

    // --- cells, by cell index x + y * width ----------------------------------------------------
    std::vector<Tile*> newTiles;  // non-owning: tiles belong to their pools; null for an empty cell
    std::vector<Engine::Vec2> tilePositions;  // hole cells included
    std::vector<int> tileScores;
    std::vector<bool> isKeepShowScores;
    // Every cell holding a score to show lies in [scoreCellsBegin, scoreCellsEnd): the scores are
    // shown after every jewel that goes, and most of the board holds none.
    size_t scoreCellsBegin = 0;
    size_t scoreCellsEnd = 0;
    std::vector<Tile*> holeDropTileList;

    // --- layer objects, one entry per cell, null where the cell does not show the layer --------
    std::vector<Engine::GameObject*> honeys, syrups1, syrups2, dust1, dust2;
    std::vector<Engine::GameObject*> ices1, ices2, chain1, chain2;

    // --- gold bars and border ----------------------------------------------------------------
    std::vector<GoldBarLevelData> goldbarLevelDatas;
    std::array<std::string, 7> goldBarTemplates{};  // by GoldBarType; set on first use
    QuaternionDir edgeQuaternionDir;
    std::vector<std::vector<BGEdgeData>> edgeDataArr;  // [y][x]

    // --- metrics -------------------------------------------------------------------------------
    float tileW = 1.0f;  // world size of a cell; the jewel sprite's size until measured
    float tileH = 1.0f;
    float tileD = 1.41421356f;
    float tileFadeSpeed = 0.0f;
    float tileDropStartSpeed = 2.8f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    // --- tuning --------------------------------------------------------------------------------
    SensitivityConstants sstvtConst;
    GamePlayConstants gpGonst;
    ScoreConstants scoreConst;
    int crashRange = 2;
    float wfsec = 0.1f;

    // --- turn state ----------------------------------------------------------------------------
    bool inputLocked = false;
    bool isGameFinished = false;
    bool currentlyAwarding = false;
    bool isPerformed = false;
    bool isDoneLimitAlert = false;
    float deltaTime = 0.0f;  // the last frame time, stored by the tile update
    bool CurrentlyAwarding() const { return currentlyAwarding; }

    // --- input and swaps -------------------------------------------------------------------------
    Engine::GameObject* selectInterface = nullptr;
    bool currentlySwapping = false;

    // --- counters the routines coordinate through ---------------------------------------------
    int runningColorbombCount = 0;
    int explodedSpecialJewelCount = 0;
    Engine::RoutineHandle gravityRoutine;
    int gravityIndex = 0;
    bool waitGravity = false;
    float applyGravityAsyncDelay = 0.2f;
    std::vector<int> ceilingIndexes;  // by column: the first row from the top that is no hole
    std::vector<int> dropTileCount;   // by column
    Engine::RoutineHandle completeMatchAsync;
    bool isDoneOnEndTurn = false;
    std::vector<CollectableType> eligibleCollectables;
    std::vector<Tile*> collectables;

    // --- missions (GameBoardMissions.cpp) ---------------------------------------------------------
    static constexpr const char* MISSIONKEY_GOLDBAR = "GoldBar";
    std::vector<std::string> missionPickKeys;
    std::vector<MissionPickSetup> missionPickSetups;  // same index as missionPickKeys
    float pickTweenGap = 0.2f;
    float pickTweenTimeCount = 0.0f;
    float defaultPickTweenTime = 1.0f;
    float increasePickTweenTime = 0.12f;
    float pickTweenTime = 1.0f;
    int activeMissionPickCount = 0;

    // --- fish, hints, award ----------------------------------------------------------------------
    int fishMoveCount = 0;
    std::vector<int> fishTargetIndexList;
    Engine::RoutineHandle suggestedMatchRoutine;
    float skipTimeSpeed = 2.0f;
    float timeScale = 1.0f;
    float maxTimeScale = 2.0f;
    float winWaveDelay = 0.5f;
    bool canSkipAward = false;
    bool winWaveComplete = false;
    // "Hold to speed up", shown once the win wave has passed; set by the scene, may be absent.
    Engine::GameObject* skipText = nullptr;
    // While the award may be sped up: holding the pointer raises the time scale toward
    // maxTimeScale, releasing it returns to normal speed at once.
    void CheckSkipAward();
    // Normal speed again and the speed-up text gone.
    void ResetSkipAward();
    // Every piece in play exactly on its cell, its fall over and its clip off (GameBoardTiles.cpp).
    void PlaceTilesOnCells();
    bool isHoneyStage = false;

    // --- hints and reshuffle (GameBoardHints.cpp) -----------------------------------------------
    // Reshuffles tried before a move is planted by hand; a board that takes neither has no move
    // for any colouring and is out of moves.
    static constexpr int MAX_REGEN_ATTEMPTS = 24;
    std::vector<Tile*> suggestedMatch;         // non-owning: the tiles of the hint shown or about to be
    int suggestedCount = 0;                    // hint candidates found by the last choice
    bool isDoneRegen = false;                  // a reshuffle finished since the hint routine started
    ReshuffleHost* reshuffleHost = nullptr;    // the game scene; none: the wave's time is waited here
    float shuffleWaveCoverSeconds = 0.5f;      // from the wave's start until it covers the board
    Engine::RoutineHandle shuffleWaveRoutine;  // the wave's wait when there is no host
    int regenAttempts = 0;                     // attempts the last reshuffle took
    // Chooses the hint; false when it had to start a reshuffle.
    bool HighlightRandomMatch();
    // The board is in the exchanged state and `tile` stands at (x, y): the tile and the pieces
    // it lines up with, filled into `out`.
    void GetTilesToHighlight(Tile* tile, int x, int y, std::vector<Tile*>& out);
    void ExecuteHint();
    // One reshuffle attempt: every plain jewel replaced; true when a swap makes a match.
    bool RegenerateLevel();
    // The reshuffle itself, run when the wave covers the board.
    void OnShuffleWaveCovered();
    // A line of three or a 2 x 2 square is already on the board.
    bool HasReadyMatch() const;
    // Recolours three plain jewels so one swap matches; false when no cells allow it.
    bool PlantPossibleMove();
    // A neighbouring pair of pieces that fire a combo when swapped; the first found.
    bool FindComboPair(Tile*& a, Tile*& b);

    // --- combos and the colour-bomb sequence (GameBoardCombos.cpp) ------------------------------
    int crashLineExplosionCount = 0;          // crash-with-line bands still to start
    float colorBombMergeEventSeconds = 0.9f;  // when the merge of two colour bombs sets off its blast
    std::vector<int> comboCells;              // scratch for what the trace reports
    // A piece a colour-bomb sequence collected, with the cell it was collected from.
    struct ColorBombTarget {
        Tile* piece = nullptr;  // non-owning
        int cell = -1;
        // Still that cell's piece and in play.
        bool InPlay(const GameBoard& board) const;
    };
    bool HasHoneyWithin(int x, int y, int distance) const;
    // Row-and-column blast from (x, y) after the combo delay.
    void ExecuteLineWithLineCombo(int x, int y, TileColor horizontalColor, TileColor verticalColor,
                                  bool hasHoney);
    // The crash wave of radius 3 of two crash jewels; `at` is where its effect shows.
    void ExecuteTwoCrashCombo(int x, int y, bool hasHoney, Engine::Vec2 at);
    void ExecuteTwoColorbombCombo(int x, int y, bool hasHoney);
    void ExecuteTwoColorbombFX(int x, int y, bool hasHoney);
    // Starts the crash-with-line bands; answers whether they spread honey.
    bool StartCorCrahWithLineCombo(int centerX, int centerY, LineDirection direction, TileColor color);
    Engine::Routine CorCrashWithLineCombo(int centerX, int centerY, LineDirection direction, bool hasHoney,
                                          TileColor color);
    Engine::Routine CrashLineExplosion(int x, int y, LineDirection direction, TileColor color, bool hasHoney);
    // A colour-bomb sequence centred on a cell whose bomb may already be gone.
    void StartSequentialColorBombAt(int tileIndex, SpecialJewelKind sepcialJewelKind, TileColor tileColor);

    // --- fish bombs (GameBoardFish.cpp) ----------------------------------------------------------
    // What a fish carries to its target.
    struct FishStrikeData {
        int fishKind = 0;
        TileColor color = TileColor::None;
        bool hasHoney = false;
        int target = -1;
    };
    FishBombFlyPool* fishFlyPool = nullptr;  // the flying fish by colour; none: flights are only waited for
    std::vector<FishMove*> flyingFish;       // non-owning: fish of the pools in flight, advanced each frame
    // Flies the fish, after the other per-frame updates.
    void LateUpdate() override;
    std::vector<int> fishGoalScratch;
    Engine::Routine FishRoutine(TileColor color, int ownCell, Engine::Vec2 pos, int fishKind, bool hasHoney);
    void FishStrike(const FishStrikeData& strike);
    // Every fish off the board and its counts cleared, as a new level starts.
    void ResetFish();
    void VibrateFish();
    // A cell whose hit helps an open goal; -1 when the goal's picker finds none.
    int FindRandomGoalTileIndex(int exceptIndex);
    // Random cell pickers: uniform among their candidates, never `exceptIndex` or a cell a fish
    // already aims at; an absent condition accepts all. -1 when there is no candidate.
    int GetRandomLevelTileIndex(int exceptIndex, const std::function<bool(const LevelTile&)>& condition,
                                const std::function<bool(const Tile&)>& condition2);
    // Empty cells count too; with no candidate it answers `exceptIndex` itself.
    int GetRandomTileIndexIncludeEmpty(int exceptIndex);
    int GetRandomSpecialBlockIndex(int exceptIndex, const std::function<bool(const SpecialBlock&)>& condition,
                                   const std::function<bool(const SpecialBlock&)>& secondCondition);
    bool IsFishTarget(int index) const;

    // --- construction and game control (GameBoardConstruction.cpp) -----------------------------
    void Awake() override;
    void InitializeObjectPools();
    // Reads the configuration and the selected level ("Levels/" + lastSelectedLevel) and builds
    // the board. False, with the reason in `loadError`, when a file cannot be read.
    bool LoadLevel();
    // Reads "game_configuration" into gameConfig; an unreadable file leaves the built-in defaults
    // (logged), so the board always has a configuration.
    bool LoadConfiguration();
    // Builds the board from a level already read (a level file given by path, a test fixture).
    bool LoadLevel(Level levelRecord);
    const std::string& loadError() const { return lastLoadError; }
    void ResetLevelData();
    void StartGame();
    void Continue();
    void AddMoveStart(int moveCount);
    void UpdateLimitText();
    void ShakeTiles();
    // How far the shaker has the board from where it rests (nothing while it is still).
    Engine::Vec2 ShakeOffset() const;
    void SetActiveColorbombPanel(bool isActive);
    // The pre-level booster: 0 line jewel, 1 crash jewel, 2 fish bomb, 3 colour bomb.
    void CreateBombRandomMap(int bombIndex);

    // --- gold bars and border (GameBoardGoldBars.cpp, GameBoardEdges.cpp) ----------------------
    void CreateGoldBars();
    // Frees the bar over `tileIdx` once none of its cells has an element left.
    void CheckGoldBar(int tileIdx);
    void BuildBackGroundEdge();

    // --- cell queries (GameBoardQueries.cpp) ------------------------------------------------------
    int Width() const { return level.width; }
    int Height() const { return level.height; }
    int CellCount() const { return level.width * level.height; }
    Tile* GetNewTile(int x, int y) const;
    Tile* GetNewTileDirect(int x, int y) const { return newTiles[static_cast<size_t>(x + y * level.width)]; }
    Tile* GetNewTileDirect(int index) const { return newTiles[static_cast<size_t>(index)]; }
    void SetNewTile(Tile* tile, int x, int y);
    bool CerifyTileIndex(int x, int y) const {
        return x >= 0 && y >= 0 && x < level.width && y < level.height;
    }
    Tile* GetTileExceptIce(int x, int y) const;
    Engine::Vec2 GetTilePosition(int x, int y) const { return GetTilePosition(x + y * level.width); }
    // The board's cells from world height `bottomY` up to `topY`, across the whole board: where
    // a piece entering (or leaving) a column may be seen.
    Engine::RectF BoardClip(float bottomY, float topY) const;
    Engine::Vec2 GetTilePosition(int index) const { return tilePositions[static_cast<size_t>(index)]; }
    // The world centre of cell (x, y), from the measured cell size and the board centre.
    Engine::Vec2 ComputeTilePosition(int x, int y) const;
    bool GetTileIndexCurrentMousePos(int& tileIndex) const;
    // The cell under a world point, as the pointer query computes it.
    bool GetTileIndexAtWorld(Engine::Vec2 world, int& tileIndex) const;
    bool IsUnmovable(int index) const;
    bool IsUndroppable(int index) const;
    bool IsNeighborTile(int x, int y, Define::eDir dir) const;
    bool IsHole(int index) const;
    const std::vector<TileColor>& AvailableColors() const { return level.availableColors; }
    Engine::Random& random() { return randomSource ? *randomSource : ownRandom; }

    // --- making and removing pieces (GameBoardTiles.cpp) --------------------------------------
    // A piece from `pool` initialised for cell (x, y) but not stored in it; null without a pool.
    Tile* TakeTile(Core::ObjectPool* pool, int x, int y);
    // Ends the piece's motions and sends it back to its pool.
    void ReturnTile(Tile& tile);
    // A plain jewel for (x, y) whose colour makes no line of three or 2 x 2 square with the
    // neighbours already there; not stored in the cell.
    Tile* CreateTile_New(int x, int y);
    TileColor GetRandomCandyColor();
    // Special pieces created in a cell (replacing what is there), stored and placed.
    Tile* CreateLineJewel(int x, int y, TileColor color, LineDirection direction);
    Tile* CreateCrash(int x, int y, TileColor color);
    Tile* CreateFishBomb(int x, int y, TileColor color);
    Tile* CreateColorBomb(int x, int y);
    // Takes a piece off the board without effect or score.
    void DestroyTileNoneFX(Tile* tile);
    // A random cell, never `exceptIndex`, holding a piece that is neither a fish bomb nor an
    // unbreakable block, that no fish targets and that passes `condition` (none: any); -1 when none.
    int GetRandomTileIndex(const std::function<bool(const Tile&)>& condition, int exceptIndex = -1);
    static bool IsNormalJewel(const Tile* tile);

    // --- the per-frame step (GameBoardUpdate.cpp) -----------------------------------------------
    void Update() override;
    void TileUpdate(float frameTime);
    // Nothing moves, nothing waits to move, and no routine of the turn cycle runs.
    bool IsSettled() const;

    // --- seams of the turn cycle (GameBoardTurn.cpp) ----------------------------------------------
    std::vector<Swap> DetectPossibleSwaps();
    Engine::Routine HighlightRandomMatchAsync();
    void ClearSuggestedMatch();
    void CheckGravtyAsync();
    void CheckFishAsync();

    // --- goal objects taken from the board (GameBoardMissions.cpp) ------------------------------
    // Each counts in two stages: the pre count at once and, when a goal shows the item, the final
    // count when its icon lands on the goal panel. Once a goal's pre count has reached its amount,
    // further items of its kind only score.
    void PickElementMission(ElementType elementType, int tileIndex);
    // Ice1 stands for either ice layer and Chain1 for either chain layer.
    void PickForwardElementMission(ForwardElementType fwdElementType, int tileIndex);
    void PickSpecialBlockMission(SpecialBlockType specialBlockType, int tileIndex);
    void PickCollectableMission(CollectableType collectableType, int tileIndex);
    void PickMissionGoldBar(int tileIdx);
    // A jewel destroyed on the board (matched or blasted) counts toward a jewel goal of its colour;
    // a random jewel counts as Random. Pieces that are no jewels are ignored. Earns no points: the
    // jewel scored when it exploded.
    void PickCandyMission(const Tile& jewel);
    void PickCandyMission(TileColor color, int tileIndex);
    // Arrival of an icon of goal `index`.
    void OnCompleteMissionTween(int index);
    void UpdateGoals();
    // The next icon's flight time: one step longer than the last within a burst.
    float GetPickMissionTweenTime();
    // Returns the flight time to its default once every pickTweenGap seconds.
    void TickPickMissionTweenTime(float frameTime);
    // The goal index whose key is `key`, or -1.
    int MissionPickIndex(std::string_view key) const;

    // --- boosters (GameBoardBoosters.cpp) -------------------------------------------------------
    // The hook that carries a booster to its cell; made hidden under the board when it is created.
    BoosterHookAnimation* boosterUseHookAnim = nullptr;
    int boostersUsed = 0;  // boosters spent on this board
    // The profile's stock of a booster ("num_boosters_" + its number).
    static std::string BoosterStockKey(BoosterType type);
    static int BoosterStock(BoosterType type);
    // Booster mode's touch, once a frame: true keeps waiting; false ends booster mode, the
    // booster used (its target accepted) or not (off the board, an empty cell, a refused piece).
    bool HandleBoosterInput(BoosterButtonLink* button);
    // Whether the booster takes the piece in cell `index` as the board stands.
    bool IsValidBoosterTarget(BoosterType type, int index) const;
    void PlayBoosterHook(BoosterType boosterType, Tile* tile);
    // The booster strikes `tile` (null: the piece left its cell, nothing is struck).
    void BoosterAction(BoosterType boosterType, Tile* tile);
    void ConsumeBooster(BoosterButtonLink& button);
    void VibrateBoosterAction();
    void OnBoosterModeEnabled() {}
    void OnBoosterModeDisabled();
    // A refused target wobbles and a soft sound plays, so the touch visibly did something.
    void RefuseBoosterTarget(int index);

    // --- the win (GameBoardAward.cpp) -----------------------------------------------------------
    // The level is won: input locks, the left-over moves go to the award when `isAward`, and the
    // game scene's win popup follows once the board is quiet.
    void GameWinProcess(bool isAward);
    Engine::Routine GameWinAsync(bool isAward);
    Engine::Routine AwardSpecialCandiesAsync();
    Engine::Routine WinWaveAsync();
    // A colour bomb, or a jewel with a blast of its own (line, crash, fish bomb).
    static bool IsSpecialCandy(const Tile* tile);
    bool FindSpecialCandy() const;
    // The first colour bomb in cell order, else the first special jewel; null when none is left.
    Tile* NextAwardExplosion() const;

    // --- sounds ------------------------------------------------------------------------------------
    // Queues a sound for the end of the step; each name once. Names are string literals.
    void AddKeepSoundKey(std::string_view name);
    void AddKeepDelaySoundKey(std::string_view name, float delaySeconds);
    void PlayKeepSounds();
    void PlaySound(std::string_view name);
    void StopSound(std::string_view name);
    const std::vector<std::string_view>& keepSoundKeys() const { return sounds.queued(); }
    BoardSounds sounds;

    // Per level, the border pieces (under edgePivot and edgeCurvePivot) and the gold bars and exit
    // arrows (under the board) hang under one holder each, so a rebuild drops them in one go.
    Engine::GameObject* borderSet = nullptr;
    Engine::GameObject* curveSet = nullptr;
    Engine::GameObject* markSet = nullptr;

    // Scratch list for colour choices, kept so that choosing allocates nothing once warm.
    std::vector<TileColor> colorScratch;
    Engine::PlacementBatch placement;  // kept: a piece still on its cell is not placed again

    // ==== the turn cycle =========================================================================
    enum class SwapDirection : int { Horizontal = 0, Vertical = 1 };
    // A special jewel earned by a match, created once the pass's explosions are over.
    struct CreateSpecialJewelData {
        SpecialJewelKind kind = SpecialJewelKind::None;
        int x = 0;
        int y = 0;
        TileColor color = TileColor::None;
    };
    // A fish waiting to leap from its bomb.
    struct FishData {
        Tile* tile = nullptr;  // non-owning: the fish bomb that launched it
        Engine::Vec2 pos{};
        int fishKind = 0;
        bool hasHoney = false;
        TileColor color = TileColor::None;  // the bomb's, read when it is queued
        int cell = -1;                      // the bomb's cell, read when it is queued
    };
    static constexpr int FISH_SOLO = 0;
    static constexpr int FISH_VERTICAL = 1;
    static constexpr int FISH_HORIZONTAL = 2;
    static constexpr int FISH_CROSSLINE = 3;
    static constexpr int FISH_CRASH = 4;

    // --- links of the turn cycle (non-owning) ----------------------------------------------------
    SequentialExplodeSystem* sequentialExplodeSystem = nullptr;
    TurnHost* turnHost = nullptr;  // the game scene; none: turns end and input unlocks
    BoardTrace* trace = nullptr;   // none: nothing is reported
    bool canVibrate = true;        // the player's vibration setting

    // --- input and moves (GameBoardInput.cpp) -------------------------------------------------------
    bool drag = false;
    Tile* selectedTile = nullptr;
    int selectedTileIndex = -1;
    Tile* lastSelectedTile = nullptr;
    int lastSelectedTileX = 0;
    int lastSelectedTileY = 0;
    TileColor lastSelectedCandyColor = TileColor::None;
    Tile* lastOtherSelectedTile = nullptr;
    int lastOtherSelectedTileX = 0;
    int lastOtherSelectedTileY = 0;
    TileColor lastOtherSelectedCandyColor = TileColor::None;
    SwapDirection swapDirection = SwapDirection::Horizontal;
    ComboDetector comboDetector;
    std::unique_ptr<Combo> pendingCombo;  // the combo whose swap is under way
    int movesMade = 0;                    // kept swaps in this level

    // Once a frame while a level is played: press, drag onto a neighbour, swap.
    void HandleInput();
    // Once a frame while a level is played, whatever the pointer does (GameBoardKeys.cpp): the
    // arrows move the cursor, Confirm picks the jewel under it, an arrow then swaps it that way;
    // the back key with a pick only drops the pick.
    void HandleKeys();
    Engine::GameObject* keyCursor = nullptr;  // the keyboard's cursor, shown once a key is used
    int keyCursorIndex = -1;                  // its cell; -1 until first shown
    bool keyPicked = false;                   // the jewel under the cursor is picked
    bool keyCursorShown() const;
    void PerformMove();
    void VibrationTileSwapRevert();
    void Vibrate(int milliseconds);
    // Off/on durations in milliseconds, starting with an off time.
    void VibratePattern(const std::vector<long>& pattern);

    // --- match detection (GameBoardMatching.cpp) ----------------------------------------------------
    // Its state: BoardMatchState.
    void FillMatchGrid();
    // Fills matchList for one pass (the plus shape only when `isPlayerMatch` is false).
    void CollectMatches(bool isPlayerMatch);
    bool CanMatchTile(int x, int y) const;
    bool CanColorMatchTile(int x, int y, TileColor jewelColor) const;
    bool IsSameColorTile(int x, int y, TileColor candyColor) const;
    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    bool HasSquareMatch(int x, int y) const;
    bool HasMatch(int x, int y) const;
    // possibleSwaps, refilled in place; kept as it is when no cell changed since the last search.
    void RefreshPossibleSwaps();
    bool IsPossibleSwap(const Tile* a, const Tile* b) const;

    // --- match resolution (GameBoardResolution.cpp) ------------------------------------------------
    std::vector<CreateSpecialJewelData> createSpecialJewelDataList;  // first in, first out
    bool HandleMatches(bool isPlayerMatch);
    void AddCreateSpecialJewelData(SpecialJewelKind kind, int x, int y, TileColor color);
    void HandleCreateSpecialJewel();
    Tile* CreateLineJewel(int x, int y, TileColor color, LineDirection direction, bool isNoneFx);
    Tile* CreateCrash(int x, int y, TileColor color, bool isNoneFx);
    Tile* CreateColorBomb(int x, int y, bool isNoneFx);
    Tile* CreateFishBomb(int x, int y, TileColor color, bool isNoneFx);
    void CreateSpawnParticles(Engine::Vec2 position);
    void AddTileScore(int index, int score, bool isKeep);
    void ShowTileScores(bool isIncludeKeep);
    void UpdateScore(int score);
    void CreateScoreFont(int score, int tileIndex);
    void CreateScoreFont(int score, const Tile& tile);
    void VibrationTileMatch();

    // --- explosions (GameBoardExplosions.cpp, GameBoardLayers.cpp) ---------------------------------
    std::vector<int> twoStepTileList;            // cells whose ice or block took a hit since the refill
    std::vector<int> destroyComboTileIndexList;  // cells already hit by a wave's centre
    SpecialJewelKind colorBombKind = SpecialJewelKind::None;
    // What a piece sets off when it explodes.
    static SpecialJewelKind KindOf(const Tile* tile);
    void ExplodeTile(Tile* tile, bool didAnySpecialCandyExplode, bool hasHoney, bool isExceptScore,
                     bool isDirectFish);
    void ExplodeSpecialJewel(SpecialJewelKind kind, Tile* tile, bool hasHoney, bool isDirectFish);
    void ExplodeSpecialAffectNoneTile(SpecialJewelKind specialJewelKind, int x, int y);
    void PlaySpecialJewelSound(SpecialJewelKind kind);
    void TryExplodeTileBySpecial(int index, bool hasHoney, bool checkComboTile);
    void ExplodeHorizontalRange(int cX, int cY, int range, bool hasHoney);
    void ExplodeVerticalRange(int cX, int cY, int range, bool hasHoney);
    void ExplodeCrashRange(int cX, int cY, int range, bool hasHoney);
    void ExplodeComboTile(int index, bool hasHoney);
    void DestroyTile(Tile* tile, bool didAnySpecialCandyExplode, TileColor jewelColor, bool hasHoney);
    void DestroyForward(Tile* tile, int idx);
    void DestroySpecialBlocks(Tile* tile, bool didAnySpecialCandyExplode, TileColor jewelColor);
    void DestroySpecialBlocks(int x, int y, TileColor jewelColor);
    void DestroySpecialBlocksInternal(Tile* tile, TileColor jewelColor);
    void DestroyElements(int idx, bool hasHoney);
    void DestroyElements(Tile* tile, bool hasHoney);
    // `onlyFX` keeps the cell's reference (a colour bomb's cell is cleared by its sequence).
    void DestroyTileNoneFX(Tile* tile, bool onlyFX);
    void DestroyTileNoneFXWithHoney(Tile* tile, bool hasHoney);
    bool HasHoney(int x, int y) const;
    bool HasHoney(const std::vector<Tile*>& tileList) const;
    bool HasHoneyAll() const;
    bool HasHoneyHorizontal(int lineY) const;
    bool HasHoneyVertical(int lineX) const;
    bool HasHoneyExplodedTiles(Tile* tile);
    void ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles);
    // The cells a line or crash wave centred on (x, y) covers, for the trace.
    void WaveCells(SpecialJewelKind kind, int x, int y, std::vector<int>& out) const;
    void StartSequentialColorBomb(Tile* destTile, SpecialJewelKind sepcialJewelKind, TileColor tileColor);
    Engine::Routine SequentialCollectColorBomb(int tileIndex, TileColor tileColor);
    void CollectColorBombTile(TileColor tileColor, std::vector<Tile*>& out) const;

    // --- fish: the stand-ins the turn cycle calls (GameBoardFishAndPicks.cpp) ---------------------
    std::vector<FishData> fishDataList;
    void AddFishData(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney);
    void StartCorFishProcess(Tile* tile, Engine::Vec2 pos, int fishType, bool hasHoney);
    Engine::Routine CorFishProcess(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney);

    // --- gravity and refill (GameBoardGravity.cpp, GameBoardRefill.cpp) ----------------------------
    // Its state: BoardGravityState.
    void ApplyGravity() { waitGravity = true; }
    Engine::Routine ApplyGravityAsync(float delay);
    void CorApplyGravity();
    void CorHoleGravity();
    void ApplySideGravity();
    bool CheckSideDrop(int sideX, int sideY) const;
    void RunSideDrop(int sideX, int sideY, Tile* tile, int index);
    void FillSideTilePlace(int x, int y, int index);
    void CorCheckCreateTileDrop();
    Tile* CreateTile_Runtime();
    TileColor GetRandomTileColor(bool isAvailable);
    Tile* CreateTile_InGame(Tile& oriTile);

    // --- cascade and end of turn (GameBoardCascade.cpp) ----------------------------------------------
    Engine::Routine CompleteMatchAsync();
    void HandleCompleteMatch();
    Engine::Routine OnAwardAsync();
    bool CheckCollectables();
    void TakeOffCrystals();
    void ChangeSeaShell();
    Engine::Routine ChangeRandomJewel();

private:
    // A level built before on this board gives back what it took from the pools.
    void ReturnPreviousBuild();
    void CreateTiles();
    Tile* CreateTileFromLevel(const LevelTile* record, int x, int y);
    bool SetTileInfo(const Tile& tile);
    void SetCellSize(float w, float h);
    void PlacePositionsAndBackgrounds();
    void MakeCeilingIndexes();
    void CreateLayers();
    void SetCamera();
    void SetUpMissionPicks();
    Engine::GameObject* PlaceLayer(Core::ObjectPool* pool, int index);
    Engine::GameObject* PlaceEdgePiece(int pieceIndex, Engine::GameObject* parent, Engine::Vec2 position,
                                       Define::eDir dir);
    void CreateEdge_C(Engine::GameObject* anchor, Define::eDir dir);
    void StoreTile(Tile* tile, int x, int y);
    // Mission helpers (GameBoardMissions.cpp).
    void LaunchMissionPick(int goalIndex, int tileIndex, std::function<void()> onArrival);
    void MakeBoosterHook();
    Engine::Vec2 GoalPanelPosition(int goalIndex) const;
    int SelectedLevel() const;
    // The booster chosen before the level; cleared on reading, so it is used once.
    int TakeStartBooster();

    // The fish's own steps.
    template <class Accept>
    int PickRandomCell(Accept accept);
    int FishTargetBelowCollectable(int exceptIndex);

    // The combos' own steps.
    Engine::Routine TwoColorbombMerge(int x, int y, bool hasHoney);
    void ColorBombLaserHit(ColorBombTarget& target, std::vector<Tile*>& marked);
    // Traces the cells a combo's wave covers: rows within `reach` of y (Horizontal), columns
    // within `reach` of x (Vertical), or the diamond of radius `reach` (Crash).
    void ReportComboArea(std::string_view name, SpecialJewelKind waveKind, int x, int y, int reach);

    // The turn cycle's own steps.
    // Holes never change during play: the passes read the mask (BoardGravityState), made per pass.
    void RefreshHoleMask();
    bool Hole(int index) const {
        return static_cast<size_t>(index) < holeMask.size() ? holeMask[static_cast<size_t>(index)] != 0
                                                            : IsHole(index);
    }
    // A cell that is no hole and holds no piece (by the mask as last read).
    bool HasFreeCell() const;
    void SendThroughHole(Tile* tile, int index, int lastHole, int destination);
    void StartVerticalFall(Tile* tile, int from, int destination);
    void OnDropComplete(Tile& tile, bool arrived);
    void OnSideDropComplete(Tile& tile, bool arrived);
    void BeginSwap(Tile* selected, Tile* target, int selectedIndex, int targetIndex);
    void OnComboSwapArrived();
    void OnLegalSwapArrived();
    void OnIllegalSwapOut();
    void OnIllegalSwapBack();
    void SetDrawOrder(Tile* tile, int order);
    void ShowSelectMarker(bool show, int index);
    void ShowKeyCursor(bool show);
    void MoveKeyCursor(int dx, int dy);
    void PickUnderKeyCursor();
    void SwapPickToward(int dx, int dy);
    void ReplaceBlock(SpecialBlock* block, SpecialBlockType newType, bool playExplode);
    void ReplaceLayerObject(std::vector<Engine::GameObject*>& from, std::vector<Engine::GameObject*>* to,
                            Core::ObjectPool* toPool, int idx);
    void ShowFx(Core::ObjectPool* pool, Engine::Vec2 position);
    bool EffectsShown() const;  // false in a world nobody looks at
    void ReportLayer(int idx, bool forward, int from, int to);
    void ShakeFromWave();
    // Made once, so starting a fall copies a small callable instead of building one.
    std::function<void(Tile&, bool)> standardDropCallback = [this](Tile& t, bool arrived) {
        OnDropComplete(t, arrived);
    };
    std::function<void(Tile&, bool)> sideDropCallback = [this](Tile& t, bool arrived) {
        OnSideDropComplete(t, arrived);
    };
    std::vector<Tile*> tileScratch;  // blast lists and colour-bomb targets
    std::vector<Tile*> recursionScratch;
    std::vector<int> cellScratch;
    // The swap under way: its two pieces and their cells before it.
    Tile* swapSelectedTile = nullptr;
    Tile* swapTargetTile = nullptr;
    int swapSelectedIndex = -1;
    int swapTargetIndex = -1;
    int swapSelectedDir = 0;
    int endTurnRandomJewels = 0;  // what the last end-of-turn step changed, for the trace
    int endTurnCrystalsOff = 0;   // crystals dark after it
    int endTurnShellsSwitched = 0;

    std::vector<Engine::GameObject*> edgeAnchors;  // per cell; null for a hole
    std::vector<Engine::GameObject*> holePieces;   // per cell; the A, L or U piece placed in a hole
    Engine::Random ownRandom;
    std::string lastLoadError;
};

}  // namespace Veldane::Game::Common
