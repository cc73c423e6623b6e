/*
 * Describes a level's targets as plain data, one class per kind of goal behind a common base. Each
 * kind holds its target in public fields that start at zero or None, reports its class name and
 * passes its fields, each with a key, to a visitor through Fields. Fields is a template and so
 * cannot be virtual: code holding a Goal has to reach the concrete class before it can visit the
 * fields.
 */
#pragma once
#include <span>
#include <string_view>

#include "engine/JsonClass.h"
#include "game/common/TileEnums.h"

namespace Veldane::Game::Common {

// What the player must do in a level. The kinds carry their targets; judging them against the
// level's counters belongs with those counters.
class Goal {
public:
    // Goals are held as unique_ptr<Goal>, so they are destroyed through the base.
    virtual ~Goal() = default;

    // Class name without namespace, as checker messages and dumps show it.
    virtual std::string_view TypeName() const = 0;
};

// The one kind whose target is a score; the others carry an amount.
class ReachScoreGoal final : public Goal {
public:
    int score = 0;

    std::string_view TypeName() const override { return "ReachScoreGoal"; }
    // The visitor is handed the member itself, not a copy, so one that takes references can fill
    // it as well as read it.
    template <typename V>
    void Fields(V& v) {
        v("score", score);
    }
};

class CollectCandyGoal final : public Goal {
public:
    TileColor jewelType = TileColor::None;
    int amount = 0;

    std::string_view TypeName() const override { return "CollectCandyGoal"; }
    template <typename V>
    void Fields(V& v) {
        v("jewelType", jewelType);
        v("amount", amount);
    }
};

class CollectElementGoal final : public Goal {
public:
    ElementType elementType = ElementType::None;
    int amount = 0;

    std::string_view TypeName() const override { return "CollectElementGoal"; }
    template <typename V>
    void Fields(V& v) {
        v("elementType", elementType);
        v("amount", amount);
    }
};

class CollectForwardElementGoal final : public Goal {
public:
    ForwardElementType fwdElementType = ForwardElementType::None;
    int amount = 0;

    std::string_view TypeName() const override { return "CollectForwardElementGoal"; }
    template <typename V>
    void Fields(V& v) {
        // The key is a string of its own: renaming the member leaves it unchanged.
        v("fwdElementType", fwdElementType);
        v("amount", amount);
    }
};

class CollectSpecialBlockGoal final : public Goal {
public:
    SpecialBlockType specialBlockType = SpecialBlockType::None;
    int amount = 0;

    std::string_view TypeName() const override { return "CollectSpecialBlockGoal"; }
    template <typename V>
    void Fields(V& v) {
        v("specialBlockType", specialBlockType);
        v("amount", amount);
    }
};

// Carries a count alone, with no field to tell bar sizes apart.
class CollectGoldBarGoal final : public Goal {
public:
    int amount = 0;

    std::string_view TypeName() const override { return "CollectGoldBarGoal"; }
    template <typename V>
    void Fields(V& v) {
        v("amount", amount);
    }
};

class CollectCollectableGoal final : public Goal {
public:
    CollectableType collectableType = CollectableType::None;
    int amount = 0;

    std::string_view TypeName() const override { return "CollectCollectableGoal"; }
    template <typename V>
    void Fields(V& v) {
        v("collectableType", collectableType);
        v("amount", amount);
    }
};

// The "$type" names of the goal kinds ("Veldane.Game.Common.ReachScoreGoal", ...).
std::span<const Engine::JsonClass<Goal>> JsonClasses(const Goal*);

}  // namespace Veldane::Game::Common
