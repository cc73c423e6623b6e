/*
 * Registers by name the recipes from which the world builds the board's objects: pieces, cell
 * layers, backgrounds, the score text, borders, markers and gold bars. Two helpers do most of the
 * work: RegisterPiece makes a root with a tile component and a sprite child, RegisterSprite makes
 * a bare picture. Each stores a lambda that runs when an object is made, not at registration, so
 * it keeps its own copies of names and settings. Pieces, layers and backgrounds share the "Tiles/"
 * prefix, so their names must not clash.
 */
#include "game/common/board/BoardTemplates.h"

#include <string>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/common/board/BoosterHookAnimation.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/EffectTemplates.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/MissionPickPool.h"
#include "game/common/match/ScoreFont.h"
#include "game/common/match/ScoreFontPool.h"
#include "game/common/tiles/Barrel1.h"
#include "game/common/tiles/Barrel2.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/ColorBomb.h"
#include "game/common/tiles/CrashJewel.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Unbreakable.h"
#include "presentation/TweenScaler.h"

namespace Veldane::Game::Common {

namespace {
using Engine::GameObject;
using Engine::Vec2;
using Engine::World;

// Sprites sized with this fill one world unit each way, and the gold bar sizes count cells in the
// same unit.
constexpr Vec2 kCell{1.0f, 1.0f};  // a jewel sprite is one cell; the board measures it
constexpr const char* kColorNames[] = {"Blue", "Green", "Cyan", "Purple", "Red", "Yellow"};
// Paired by index with kColorNames, so both lists must keep the same order and length; a mismatch
// would give a piece the art of another colour.
constexpr TileColor kColors[] = {TileColor::Blue, TileColor::Green, TileColor::Cyan,
                                 TileColor::Purple, TileColor::Red, TileColor::Yellow};

// Puts the sprite on the board's sorting layer; order alone then decides what covers what within
// it.
Engine::SpriteRenderer& AddSprite(GameObject& o, const std::string& sprite, Vec2 size, int order) {
    auto& r = o.AddComponent<Engine::SpriteRenderer>();
    r.sprite = sprite;
    r.size = size;
    r.sortingLayer = GameBoard::SORTING_LAYER;
    r.sortingOrder = order;
    return r;
}

// A piece: the tile component on the root, its sprite on the first child (where the landing and
// hint steps scale it without disturbing the fall).
template <class T, class... Extra>
void RegisterPiece(World& world, const std::string& name, const std::string& sprite, TileTemplateSettings settings,
                   Extra... extra) {
    // Captures by value, since the strings and settings passed in are gone by the time an object
    // is built. The template's key has the "Tiles/" prefix, the object's name does not.
    world.RegisterTemplate("Tiles/" + name, [=](World& w, GameObject* parent) -> GameObject& {
        GameObject& root = w.CreateObject(name, parent);
        GameObject& child = w.CreateObject("Sprite", &root);
        // A fresh copy for each object: the captured settings are const here, and the pointers
        // filled in below belong to this one object.
        TileTemplateSettings s = settings;
        s.spriteRenderer = &AddSprite(child, sprite, kCell, GameBoard::SORT_PIECE);
        s.spriteRenderer->contrastOutline = s.contrastOutline;
        if (s.hasExplodeTween) {
            // The tween sits on the sprite child, so the pop between scale 1 and 1.15 leaves the
            // root's transform alone.
            auto& pop = child.AddComponent<Presentation::TweenScaler>();
            pop.Apply({Presentation::TweenHandleType::SCALER, 0.0f, 0.1f, Engine::Ease::OutQuad,
                       Presentation::TweenLoopType::Pinpong, 1, {1.0f, 1.0f}, {1.15f, 1.15f}});
            s.explodeTween = &pop;
        }
        // Added last, because the tile component is given the settings with the sprite and tween
        // pointers already set. The extra arguments carry what sets one kind apart, such as a
        // line's direction or a block's type.
        root.AddComponent<T>(s, extra...);
        return root;
    });
}

void RegisterSprite(World& world, const std::string& path, const std::string& sprite, Vec2 size, int order,
                    Vec2 offset = {}) {
    // Here the object takes the full path as its name, unlike the pieces.
    world.RegisterTemplate(path, [=](World& w, GameObject* parent) -> GameObject& {
        GameObject& root = w.CreateObject(path, parent);
        // With no offset the sprite goes on the root itself. Otherwise it goes on a shifted child,
        // so the root's position can still mean the anchor cell.
        if (offset == Vec2{}) {
            AddSprite(root, sprite, size, order);
        } else {
            GameObject& child = w.CreateObject("Sprite", &root);
            child.transform().localPosition = offset;
            AddSprite(child, sprite, size, order);
        }
        return root;
    });
}

void RegisterPieces(World& world) {
    TileTemplateSettings jewel;
    jewel.hasDropTween = true;
    jewel.hasHintTween = true;
    jewel.contrastOutline = true;
    // Five templates for each of six colours, 30 in all. The colour name starts both the key and
    // the sprite name: "Blue" gives "Tiles/BlueJewel", "Tiles/BlueHorizontal",
    // "Tiles/BlueVertical", "Tiles/BlueCrash" and "Tiles/BlueFishBomb".
    for (int i = 0; i < 6; ++i) {
        const std::string c = kColorNames[i];
        TileTemplateSettings s = jewel;
        s.color = kColors[i];
        RegisterPiece<Jewel>(world, c + "Jewel", c + "Jewel", s);
        RegisterPiece<LineJewel>(world, c + "Horizontal", c + "Horizontal", s, LineDirection::Horizontal);
        RegisterPiece<LineJewel>(world, c + "Vertical", c + "Vertical", s, LineDirection::Vertical);
        RegisterPiece<CrashJewel>(world, c + "Crash", c + "Crash", s);
        RegisterPiece<FishBomb>(world, c + "FishBomb", c + "FishBomb", s);
    }
    TileTemplateSettings random = jewel;
    // The template needs some colour to start with, though its sprite is not tied to one.
    random.color = TileColor::Blue;
    RegisterPiece<RandomJewel>(world, "RandomJewel", "RandomJewel", random);
    // Takes the shared jewel settings without setting a colour, so it keeps the default of
    // TileTemplateSettings.
    RegisterPiece<ColorBomb>(world, "ColorBomb", "ColorBomb", jewel);

    TileTemplateSettings block;
    block.hasExplodeTween = true;
    const struct {
        const char* name;
        SpecialBlockType type;
    } blocks[] = {
        {"Orange", SpecialBlockType::Orange},         {"WoodenBox1", SpecialBlockType::WoodenBox1},
        {"WoodenBox2", SpecialBlockType::WoodenBox2}, {"CrystalOn", SpecialBlockType::CrystalOn},
        {"CrystalOff", SpecialBlockType::CrystalOff}, {"LampOn", SpecialBlockType::LampOn},
        {"LampOff", SpecialBlockType::LampOff},       {"SeaShellOn", SpecialBlockType::SeaShellOn},
        {"SeaShellOff", SpecialBlockType::SeaShellOff}, {"SilverCoinBox", SpecialBlockType::SilverCoinBox},
    };
    // Copied from block, so falling pieces keep the explode pop as well.
    TileTemplateSettings falling = block;
    falling.hasDropTween = true;  // barrels and oranges fall and land like jewels
    for (const auto& b : blocks) {
        // Orange is the one entry of this table that falls; the barrels are registered below with
        // classes of their own.
        const bool falls = b.type == SpecialBlockType::Orange;
        RegisterPiece<SpecialBlock>(world, b.name, b.name, falls ? falling : block, b.type);
    }
    RegisterPiece<Barrel1>(world, "Barrel1", "Barrel1", falling, SpecialBlockType::Barrel1);
    RegisterPiece<Barrel2>(world, "Barrel2", "Barrel2", falling, SpecialBlockType::Barrel2);
    TileTemplateSettings unbreakable = block;
    // Keeps the pop setting copied from block; only the destructable flag differs.
    unbreakable.destructable = false;
    RegisterPiece<Unbreakable>(world, "Unbreakable", "Unbreakable", unbreakable, SpecialBlockType::Unbreakable);

    // Starts from the defaults instead of from block, so the explode pop is not switched on here.
    TileTemplateSettings anchor;
    anchor.hasDropTween = true;
    anchor.destructable = false;
    RegisterPiece<Collectable>(world, "Anchor1", "Anchor1", anchor, CollectableType::Anchor1);
    RegisterPiece<Collectable>(world, "Anchor2", "Anchor2", anchor, CollectableType::Anchor2);
}

void RegisterLayersAndBackgrounds(World& world) {
    // These go in at the element order and the next group at the forward order, so the two kinds
    // of layer can share a cell and still be drawn in a fixed order.
    for (const char* name : {"Honey", "Syrup1", "Syrup2", "Dust1", "Dust2"})
        RegisterSprite(world, std::string("Tiles/") + name, name, kCell, GameBoard::SORT_ELEMENT);
    for (const char* name : {"Ice1", "Ice2", "Chain1", "Chain2"})
        RegisterSprite(world, std::string("Tiles/") + name, name, kCell, GameBoard::SORT_FORWARD);
    RegisterSprite(world, "Tiles/LightBgTile", "board_cell_light", kCell, GameBoard::SORT_BACKGROUND);
    RegisterSprite(world, "Tiles/DarkBgTile", "board_cell_dark", kCell, GameBoard::SORT_BACKGROUND);
}

void RegisterEffects(World& world) {
    RegisterEffectTemplates(world);
    world.RegisterTemplate(ScoreFontPool::SCORE_FONT_TEMPLATE, [](World& w, GameObject* parent) -> GameObject& {
        GameObject& root = w.CreateObject("ScoreFont", parent);
        auto& text = root.AddComponent<Engine::TextRenderer>();
        text.fontSize = 0.45f;
        text.sortingLayer = GameBoard::SORTING_LAYER;
        // One above the effects, so points stay readable over an explosion.
        text.sortingOrder = GameBoard::SORT_EFFECT + 1;
        // ScoreFont is linked to the text renderer on the same object, so the text has to be added
        // first.
        root.AddComponent<ScoreFont>().scoreText = &text;
        return root;
    });
}

void RegisterBorderAndMarks(World& world) {
    // The border art is drawn on a canvas of one and a half cells centred on the cell; turned Up,
    // a straight edge lies along the cell's top side and a corner at its upper right.
    const Vec2 frame{1.5f, 1.5f};
    // Each pair is a template path and the name of its sprite.
    const char* pieces[][2] = {{"Edges/EdgeE", "board_edge_e"}, {"Edges/EdgeA", "board_edge_a"},
                               {"Edges/EdgeC", "board_edge_c"}, {"Edges/EdgeI", "board_edge_i"},
                               {"Edges/EdgeL", "board_edge_l"}, {"Edges/EdgeU", "board_edge_u"}};
    for (const auto& piece : pieces) RegisterSprite(world, piece[0], piece[1], frame, GameBoard::SORT_EDGE);
    RegisterSprite(world, "SelectInterface", "select_marker", kCell, GameBoard::SORT_MARKER);
    // One order above the plain markers, so the hook is drawn over the selection.
    BoosterHookAnimation::RegisterTemplate(world, GameBoard::SORTING_LAYER, GameBoard::SORT_MARKER + 1);
    RegisterSprite(world, "KeyCursor", "key_cursor", kCell, GameBoard::SORT_MARKER);
    // The arrow is drawn in the lower half of a two-cell canvas: below the cell it stands on.
    RegisterSprite(world, "DespawnArrow", "despawn_arrow", {1.0f, 2.0f}, GameBoard::SORT_MARKER);
    // A bar's origin is its top-left cell's centre.
    for (int t = 1; t <= 6; ++t) {
        // Relies on the values 1 to 6 of GoldBarType being the bars; a new bar needs the loop
        // bound raised.
        const auto type = static_cast<GoldBarType>(t);
        int columns = 0, rows = 0;
        GameBoard::GoldBarLevelData::Size(type, columns, rows);
        // The enumerator's name serves as both path and sprite name, so renaming one changes which
        // art is looked up.
        const std::string name(Engine::EnumToName(type));
        // The offset moves the sprite's centre from the top-left cell to the middle of the bar,
        // with y pointing up. A bar of 2 columns and 4 rows gets (0.5, -1.5); a single cell would
        // get no offset.
        RegisterSprite(world, "GoldBars/" + name, name, {static_cast<float>(columns), static_cast<float>(rows)},
                       GameBoard::SORT_GOLDBAR,
                       {(static_cast<float>(columns) - 1.0f) / 2.0f, -(static_cast<float>(rows) - 1.0f) / 2.0f});
    }
}
}  // namespace

// BuildBoardScene calls this before it creates objects, so the templates are known when the board
// and its pools start.
void RegisterBoardTemplates(World& world) {
    RegisterPieces(world);
    RegisterLayersAndBackgrounds(world);
    RegisterEffects(world);
    RegisterBorderAndMarks(world);
    MissionPickPool::RegisterTemplate(world);
}

}  // namespace Veldane::Game::Common
