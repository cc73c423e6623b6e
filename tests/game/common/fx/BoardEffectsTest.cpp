// The board's effect templates: the sprites they draw exist in the set, each effect plays within
// its particle room and goes back to its pool, sweeps and lasers reach where they should, and a
// world nobody looks at goes without them and plays the same.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Sprites.h"
#include "engine/World.h"
#include "engine/ui/ParticleEmitter.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/BoardTemplates.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/BoardFx.h"
#include "game/common/fx/FxPool.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"
#include "sim/SimBot.h"

namespace {

using namespace Veldane;
using namespace Veldane::Game::Common;
using Engine::GameObject;
using Engine::ParticleEmitter;
using Engine::Vec2;

// Walks the object first and then its children, so sprites on nested pieces are found too. A blank
// sprite name is skipped, and the set folds repeats, so a name shared by ten pieces is looked up
// once.
void CollectSprites(GameObject& o, std::set<std::string>& out) {
    for (const auto& c : o.GetComponents()) {
        if (auto* r = dynamic_cast<Engine::SpriteRenderer*>(c.get()); r && !r->sprite.empty()) out.insert(r->sprite);
        if (auto* e = dynamic_cast<ParticleEmitter*>(c.get()); e && !e->sprite.empty()) out.insert(e->sprite);
    }
    for (Engine::Transform* child : o.transform().children()) CollectSprites(child->gameObject(), out);
}

// The same walk as CollectSprites, but it keeps pointers to components of one type. The pointers
// are borrowed: they hold only as long as the object exists, and the list is added to, not
// cleared, so two effects can be gathered into one.
template <class T>
void CollectAll(GameObject& o, std::vector<T*>& out) {
    for (const auto& c : o.GetComponents())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Engine::Transform* child : o.transform().children()) CollectAll(child->gameObject(), out);
}

// rfind with a start of 0 can only match at the front, so the string is not searched further
// along.
bool HasPrefix(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(BoardEffects, EverySpriteATemplateDrawsIsInTheSet) {
    Engine::SpriteCatalogue set;
    std::string error;
    ASSERT_TRUE(set.LoadFile(std::string(VELDANE_TEST_ASSETS) + "/Sprites/manifest.json", &error)) << error;

    Engine::World world;
    RegisterBoardTemplates(world);
    int walked = 0;
    std::set<std::string> fxPaths;
    for (const std::string& path : world.TemplatePaths()) {
        const bool board = HasPrefix(path, "Tiles/") || HasPrefix(path, "Fx/") || HasPrefix(path, "Edges/") ||
                           HasPrefix(path, "GoldBars/") || path == "SelectInterface" || path == "DespawnArrow";
        // A new kind of board template joins this check only once its prefix or path is listed
        // above.
        if (!board) continue;
        if (HasPrefix(path, "Fx/")) fxPaths.insert(path);
        // Sprite names sit on live components, so each template has to be built before it can be
        // asked what it draws.
        GameObject* o = world.Instantiate(path);
        ASSERT_NE(o, nullptr) << path;
        std::set<std::string> names;
        CollectSprites(*o, names);
        // Every board template draws something.
        EXPECT_FALSE(names.empty()) << path << " draws no sprite";
        for (const std::string& n : names) EXPECT_NE(set.Find(n), nullptr) << path << " asks for \"" << n << "\"";
        ++walked;
    }
    // Every effect pool has its template, and the walk saw the whole board.
    for (const FxPool::Entry& e : FxPool::Entries()) EXPECT_TRUE(fxPaths.count(std::string(e.templatePath))) << e.templatePath;
    // Guards against a pass on next to nothing, should the path filter stop matching.
    EXPECT_GT(walked, 100);
}

// Each test gets its own freshly loaded 5 by 5 board, so pool counts start from nothing in use and
// cells run from (0,0) to (4,4). A failed ASSERT in SetUp keeps the test body from running, which
// is why the tests use runner and fx unchecked.
class EffectPools : public ::testing::Test {
protected:
    void SetUp() override {
        runner = BoardFixture::Load(BoardFixture::LevelText("RGBYR / GBYRG / BYRGB / YRGBY / RGBYR"));
        ASSERT_TRUE(runner);
        fx = runner->board().fxPool;
        ASSERT_NE(fx, nullptr);
        ASSERT_TRUE(fx->hasBoardBounds);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runner->Step();
    }
    std::unique_ptr<BoardRunner> runner;
    // Borrowed from the board that runner holds, so it must not be used once runner is replaced.
    FxPool* fx = nullptr;
};

TEST_F(EffectPools, EveryEffectPlaysWithinItsRoomAndReturnsToItsPool) {
    for (const FxPool::Entry& e : FxPool::Entries()) {
        // An entry names its pool by a pointer to a member of FxPool, so the same table serves
        // this board's own pools.
        Core::ObjectPool* pool = fx->*(e.field);
        ASSERT_NE(pool, nullptr) << e.templatePath;
        const bool heldByBoard = pool == fx->colorBombStartPool;  // the colour bomb hands it back itself
        // Two at once, as a cascade does, at different cells.
        GameObject* a = FxPool::Spawn(pool, runner->board().GetTilePosition(0, 0));
        GameObject* b = FxPool::Spawn(pool, runner->board().GetTilePosition(4, 4));
        ASSERT_TRUE(a && b && a != b) << e.templatePath;
        // Emitters of both copies go into one list and are still read after the effects have gone
        // back, which relies on the pool keeping its objects rather than destroying them.
        std::vector<ParticleEmitter*> emitters;
        CollectAll(*a, emitters);
        CollectAll(*b, emitters);
        int peak = 0;
        // At the 60 frames a second the sweep test counts by, this is five seconds, the time an
        // effect has to finish and hand itself back.
        for (int frame = 0; frame < 300; ++frame) {
            runner->Step();
            int live = 0;
            for (ParticleEmitter* p : emitters) {
                ASSERT_LE(p->particleCount(), p->capacity) << e.templatePath;
                live += p->particleCount();
            }
            // Peak is the most particles alive in one frame over both copies, not the total
            // thrown. The limit of 128 below therefore allows 64 for each copy on average.
            peak = std::max(peak, live);
        }
        for (ParticleEmitter* p : emitters) EXPECT_EQ(p->droppedCount(), 0) << e.templatePath << " ran out of room";
        EXPECT_LE(peak, 2 * 64) << e.templatePath << " is heavier than a few dozen particles";
        if (heldByBoard) {
            // After the full wait both copies must still be out. They are then returned by hand,
            // so the count of zero below holds for held and self-returning effects alike.
            EXPECT_EQ(pool->activeCount(), 2) << "the board's held effect went back on its own";
            EXPECT_GT(peak, 0) << "the held effect shows nothing";
            a->GetComponent<Core::PooledObject>()->ReturnObject();
            b->GetComponent<Core::PooledObject>()->ReturnObject();
        }
        EXPECT_EQ(pool->activeCount(), 0) << e.templatePath << " did not return to its pool";
    }
}

// Plays an effect for three frames, returns it while particles are alive, then spawns it at the
// opposite corner. The emitters gathered from the first play are read again after the second
// spawn, which works because the pool gives back the same object.
TEST_F(EffectPools, AReusedEffectStartsAfreshWhereItIsPut) {
    Core::ObjectPool* pool = fx->redJewelExplosion;
    const Vec2 first = runner->board().GetTilePosition(0, 0);
    const Vec2 second = runner->board().GetTilePosition(4, 4);
    GameObject* a = FxPool::Spawn(pool, first);
    Frames(3);
    std::vector<ParticleEmitter*> emitters;
    CollectAll(*a, emitters);
    ASSERT_FALSE(emitters.empty());
    int live = 0;
    for (ParticleEmitter* p : emitters) live += p->particleCount();
    EXPECT_GT(live, 0) << "a jewel burst throws particles";
    a->GetComponent<Core::PooledObject>()->ReturnObject();  // cut short, as a level reset does
    GameObject* again = FxPool::Spawn(pool, second);
    EXPECT_EQ(again, a) << "the pool hands the same effect out again";
    // One frame is enough to throw the new particles and too short for them to drift far, so a
    // leftover from the first corner stands out well beyond the 0.6 limit.
    Frames(1);
    // Only this play's particles: all near the second cell, none left at the first.
    for (ParticleEmitter* p : emitters)
        for (const auto& particle : p->particles()) {
            const Vec2 d = particle.position - second;
            EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y), 0.6f) << "a particle from the last play carried over";
        }
}

// Compares two boards loaded from the same text, each spawning its first effect at the same cell
// and stepping ten frames. Whatever drives the particles must depend only on that history, not on
// state shared between boards.
TEST_F(EffectPools, SameSpawnsGiveTheSameParticles) {
    auto play = [](BoardRunner& r) {
        GameObject* o = FxPool::Spawn(r.board().fxPool->crashJewelExplosion, r.board().GetTilePosition(2, 2));
        for (int i = 0; i < 10; ++i) r.Step();
        std::vector<ParticleEmitter*> emitters;
        CollectAll(*o, emitters);
        std::vector<float> xs;
        // Folds both coordinates into one number so that a change in either shows: (1,2) gives 15
        // while (2,1) gives 9.
        for (ParticleEmitter* p : emitters)
            for (const auto& particle : p->particles()) xs.push_back(particle.position.x + 7.0f * particle.position.y);
        return xs;
    };
    auto other = BoardFixture::Load(BoardFixture::LevelText("RGBYR / GBYRG / BYRGB / YRGBY / RGBYR"));
    const std::vector<float> one = play(*runner);
    const std::vector<float> two = play(*other);
    // Two empty lists would compare equal, so there must be particles to compare.
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, two);
}

// Where a piece of an effect is drawn, and how wide, after the effect has fully moved.
struct Drawn {
    Vec2 centre;
    float width;
};
// Gives the pieces that stretch or travel along a span; those with a spanSide of 0 or no sprite
// are left out. Width is the sprite's own size times its full scale, so a sprite 0.5 wide at scale
// 4 counts as 2.
std::vector<Drawn> SpanPieces(GameObject& effect) {
    std::vector<FxFlash*> flashes;
    CollectAll(effect, flashes);
    std::vector<Drawn> out;
    for (FxFlash* f : flashes) {
        if (f->spanSide == 0 || !f->sprite) continue;
        out.push_back({f->transform().position(), f->sprite->size.x * f->transform().lossyScale().x});
    }
    return out;
}

TEST_F(EffectPools, LineSweepsEndAtTheBoardsEdges) {
    GameBoard& board = runner->board();
    const float half = 0.5f;
    struct Case {
        Core::ObjectPool* pool;
        int x, y;
        bool vertical;
    };
    // The starts lie off centre, so the two ways differ in length: from column 1 of 5 it is 1.5
    // cells to one edge and 3.5 to the other. A sweep of fixed, even reach would miss one of them.
    const Case cases[] = {
        {fx->redHorizontalExplosion, 1, 2, false},
        {fx->blueVerticalExplosion, 3, 0, true},
        {fx->greenHorizontalCrashExplosion, 4, 4, false},
    };
    for (const Case& c : cases) {
        GameObject* o = FxPool::Spawn(c.pool, board.GetTilePosition(c.x, c.y));
        Frames(4);  // fitted on its first frame; look once every piece has moved
        std::vector<FxFlash*> flashes;
        CollectAll(*o, flashes);
        float longest = 0.0f;
        for (FxFlash* f : flashes) longest = std::max(longest, f->delaySeconds + f->moveSeconds);
        // Waits out the slowest piece, its delay included: 0.25 s gives 15 frames, plus 2 to cover
        // the rounding down.
        Frames(static_cast<int>(longest * 60.0f) + 2);
        // The bounds are widened by half a cell, so -2 to 2 becomes -2.5 to 2.5.
        const float lo = c.vertical ? fx->boardMin.y - half : fx->boardMin.x - half;
        const float hi = c.vertical ? fx->boardMax.y + half : fx->boardMax.x + half;
        // Starting far outside the board makes an effect without span pieces fail the checks
        // below.
        float reachedLo = 1e9f, reachedHi = -1e9f;
        for (const Drawn& d : SpanPieces(*o)) {
            const float along = c.vertical ? d.centre.y : d.centre.x;
            reachedLo = std::min(reachedLo, along);
            reachedHi = std::max(reachedHi, along);
        }
        EXPECT_NEAR(reachedLo, lo, 0.05f) << c.x << "," << c.y;
        EXPECT_NEAR(reachedHi, hi, 0.05f) << c.x << "," << c.y;
        o->GetComponent<Core::PooledObject>()->ReturnObject();
    }
}

// The beam is one piece centred halfway between the two cells and as wide as the distance between
// them. With cells one unit apart, (0,4) to (3,1) is 3 across and 3 down, so about 4.24 long.
TEST_F(EffectPools, ALaserSpansFromTheBombToItsTarget) {
    const Vec2 bomb = runner->board().GetTilePosition(0, 4);
    const Vec2 target = runner->board().GetTilePosition(3, 1);
    GameObject* o = FxPool::SpawnBeam(fx->colorbombLaserParticle, bomb, target);
    ASSERT_NE(o, nullptr);
    Frames(8);
    const std::vector<Drawn> beams = SpanPieces(*o);
    ASSERT_EQ(beams.size(), 1u);
    const Vec2 mid = (bomb + target) * 0.5f;
    const Vec2 span = bomb - target;
    EXPECT_NEAR(beams[0].centre.x, mid.x, 0.01f);
    EXPECT_NEAR(beams[0].centre.y, mid.y, 0.01f);
    EXPECT_NEAR(beams[0].width, std::sqrt(span.x * span.x + span.y * span.y), 0.01f);
}

// A null result alone would not show that an object was taken and then dropped, so the active
// counts are checked too. Showing effects again must make the same pool work at once.
TEST_F(EffectPools, AWorldThatShowsNoEffectsTakesNoneFromItsPools) {
    Core::ObjectPool* pool = fx->redJewelExplosion;
    const Vec2 at = runner->board().GetTilePosition(1, 1);
    runner->world().SetEffectsShown(false);
    EXPECT_EQ(FxPool::Spawn(pool, at), nullptr);
    EXPECT_EQ(FxPool::SpawnBeam(fx->colorbombLaserParticle, at, runner->board().GetTilePosition(3, 3)), nullptr);
    EXPECT_EQ(pool->activeCount(), 0);
    EXPECT_EQ(fx->colorbombLaserParticle->activeCount(), 0);
    runner->world().SetEffectsShown(true);
    EXPECT_NE(FxPool::Spawn(pool, at), nullptr);
    EXPECT_EQ(pool->activeCount(), 1);
}

// Effects are only looked at: a bot's play goes the same, frame for frame, whether they are
// shown or not, through specials, combos and layers alike.
TEST(BoardEffects, HidingEffectsChangesNoPlay) {
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Warning);
    for (const int level : {3, 17, 41, 60}) {
        for (const SimClock clock : {SimClock::Instant, SimClock::Frames}) {
            SCOPED_TRACE("level " + std::to_string(level) + (clock == SimClock::Instant ? " instant" : " frames"));
            BoardRunOptions options;
            options.levelNumber = level;
            options.seed = static_cast<uint64_t>(level);
            options.clock = clock;
            BoardRunner shown(options), hidden(options);
            // Set before Load, so the first settling of the board is compared under the same
            // difference as the moves.
            shown.world().SetEffectsShown(true);
            hidden.world().SetEffectsShown(false);
            std::string error;
            ASSERT_TRUE(shown.Load(error)) << error;
            ASSERT_TRUE(hidden.Load(error)) << error;
            ASSERT_TRUE(shown.RunUntilSettled());
            ASSERT_TRUE(hidden.RunUntilSettled());
            // One bot chooses on the shown board and its swap is played on both, which is sound
            // only while the boards stay equal; hence the checks after each move.
            SimBot bot(SimBotKind::Greedy, options.seed);
            const int moves = clock == SimClock::Instant ? 30 : 8;
            int played = 0;
            for (int m = 0; m < moves; ++m) {
                SimSwap s;
                if (!bot.Choose(shown.board(), s)) break;
                ASSERT_TRUE(shown.PlaySwap(s.x1, s.y1, s.x2, s.y2));
                ASSERT_TRUE(hidden.PlaySwap(s.x1, s.y1, s.x2, s.y2));
                // The frame count catches an effect that holds up a turn even when the board ends
                // the same; the dump catches a different outcome.
                ASSERT_EQ(shown.frameCount(), hidden.frameCount()) << "move " << m;
                ASSERT_EQ(shown.DumpJson(), hidden.DumpJson()) << "move " << m;
                ++played;
            }
            // A bot that runs out of moves early would prove little: at least 16 of 30 moves must
            // be played on the instant clock, or 5 of 8 on frames.
            EXPECT_GT(played, moves / 2);
        }
    }
    Veldane::Logging::DebugLog::SetMinimumLevel(Veldane::Logging::LogLevel::Info);
}

}  // namespace
