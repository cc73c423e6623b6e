#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/JsonClass.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

class GameState;

// What the player must do in a level. The kinds carry their targets and judge themselves
// against the level's counts.
class Goal {
public:
    virtual ~Goal() = default;

    // Class name without namespace, as checker messages and dumps show it.
    virtual std::string_view TypeName() const = 0;
    // Every object the goal needs has landed on the goal display.
    virtual bool IsComplete(const GameState& state) const = 0;
    // Every object the goal needs has been taken from the board, icons perhaps still flying.
    virtual bool IsPreComplete(const GameState& state) const = 0;
    // The final count toward the goal and its target, as the display and the dump show them.
    virtual int Collected(const GameState& state) const = 0;
    virtual int Target() const = 0;
    // "Reach 5000 points", "Collect 20 Ice1".
    virtual std::string Text() const = 0;
};

class ReachScoreGoal final : public Goal {
public:
    int score = 0;

    std::string_view TypeName() const override { return "ReachScoreGoal"; }
    bool IsComplete(const GameState& state) const override;
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    int Target() const override { return score; }
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("score", score);
    }
};

// A goal met once `amount` of its kind has landed on the goal display.
class AmountGoal : public Goal {
public:
    int amount = 0;

    bool IsComplete(const GameState& state) const override { return Collected(state) >= amount; }
    int Target() const override { return amount; }
};

class CollectCandyGoal final : public AmountGoal {
public:
    TileColor jewelType = TileColor::None;

    std::string_view TypeName() const override { return "CollectCandyGoal"; }
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("jewelType", jewelType);
        v("amount", amount);
    }
};

class CollectElementGoal final : public AmountGoal {
public:
    ElementType elementType = ElementType::None;

    std::string_view TypeName() const override { return "CollectElementGoal"; }
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("elementType", elementType);
        v("amount", amount);
    }
};

class CollectForwardElementGoal final : public AmountGoal {
public:
    ForwardElementType fwdElementType = ForwardElementType::None;

    std::string_view TypeName() const override { return "CollectForwardElementGoal"; }
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("fwdElementType", fwdElementType);
        v("amount", amount);
    }
};

class CollectSpecialBlockGoal final : public AmountGoal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::None;

    std::string_view TypeName() const override { return "CollectSpecialBlockGoal"; }
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("specialBlockType", specialBlockType);
        v("amount", amount);
    }
};

class CollectGoldBarGoal final : public AmountGoal {
public:
    std::string_view TypeName() const override { return "CollectGoldBarGoal"; }
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("amount", amount);
    }
};

class CollectCollectableGoal final : public AmountGoal {
public:
    CollectableType collectableType = CollectableType::None;

    std::string_view TypeName() const override { return "CollectCollectableGoal"; }
    bool IsPreComplete(const GameState& state) const override;
    int Collected(const GameState& state) const override;
    std::string Text() const override;
    template <typename V>
    void Fields(V& v) {
        v("collectableType", collectableType);
        v("amount", amount);
    }
};

// The "$type" names of the goal kinds ("Veldane.Game.Common.ReachScoreGoal", ...).
std::span<const Engine::JsonClass<Goal>> JsonClasses(const Goal*);

}  // namespace Veldane::Game::Common
