/*
 * Places objects at world positions in passes and checks when a later pass may skip one. Each pass
 * starts with Begin; Holds then asks whether the object still stands where Place would put it,
 * using a Note kept from the earlier Place, and Place runs only when it says no. Results are
 * compared bit for bit with a direct conversion through the parent, so skipping can never change a
 * position even slightly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/PlacementBatch.h"
#include "engine/World.h"

using namespace Veldane::Engine;

namespace {

// A piece under a plain holder under a board that is offset, turned and scaled, as on a screen.
struct Scene {
    // The world must stay the first member: the references below are initialised from it in
    // declaration order, and board must exist before its children.
    World world;
    GameObject& board = world.CreateObject("board");
    GameObject& holder = world.CreateObject("holder", &board);
    GameObject& other = world.CreateObject("other", &board);
    GameObject& piece = world.CreateObject("piece", &holder);
    Scene() {
        board.transform().localPosition = {3.25f, -7.5f};
        board.transform().localRotation = 30.0f;
        board.transform().localScale = {1.5f, 0.75f};
        other.transform().localPosition = {0.5f, 0.0f};
    }
    // The parent is looked up at call time, so after the piece changes holder the expected value
    // follows the new one. Without a parent, local and world positions are the same.
    Vec2 Expected(Vec2 world) const {
        const Transform* p = piece.transform().parent();
        return p ? p->InverseTransformPoint(world) : world;
    }
};

TEST(PlacementBatch, AKeptBatchLeavesOnlyWhatStandsAsItWouldPlaceIt) {
    const Vec2 cell{1.2f, 3.4f};
    struct Case {
        const char* name;
        std::function<void(Scene&)> between;  // what happens between the two passes
        Vec2 secondRequest;
        bool held;  // the second pass finds nothing to do
    };
    const Case cases[] = {
        {"nothing moved", [](Scene&) {}, cell, true},
        {"the board moved", [](Scene& s) { s.board.transform().localPosition.x += 0.5f; }, cell, false},
        {"the board turned", [](Scene& s) { s.board.transform().localRotation = 31.0f; }, cell, false},
        {"the board grew", [](Scene& s) { s.board.transform().localScale.y = 0.8f; }, cell, false},
        {"the plain holder moved", [](Scene& s) { s.holder.transform().localPosition = {0.0f, 1.0f}; }, cell, false},
        {"the piece was moved by someone else", [](Scene& s) { s.piece.transform().localPosition.y += 1.0f; }, cell,
         false},
        {"the piece went under another holder", [](Scene& s) { s.piece.transform().SetParent(&s.other.transform()); },
         cell, false},
        {"the piece was sent elsewhere", [](Scene&) {}, Vec2{1.2f, 4.4f}, false},
        {"the board moved and came back", [](Scene& s) {
             // 3.25 and 0.5 are exact in binary, so 3.25 + 0.5 - 0.5 gives the same bits again.
             // The batch judges by present values, not by whether something was written in
             // between.
             s.board.transform().localPosition.x += 0.5f;
             s.board.transform().localPosition.x -= 0.5f;
         },
         cell, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        PlacementBatch batch;
        // The note outlives each pass; it is what connects the first Place with the Holds of the
        // second pass.
        PlacementBatch::Note note;
        Transform& t = s.piece.transform();
        batch.Begin();
        // A note that no Place has filled yet must not count as held.
        EXPECT_FALSE(batch.Holds(t, cell, note));
        batch.Place(t, cell, note);
        EXPECT_TRUE(SameBits(t.localPosition, s.Expected(cell)));

        c.between(s);
        batch.Begin();
        const bool held = batch.Holds(t, c.secondRequest, note);
        EXPECT_EQ(held, c.held);
        if (!held) batch.Place(t, c.secondRequest, note);
        // This is checked for held pieces too: one left alone must already have the exact bits
        // that placing it would give.
        EXPECT_TRUE(SameBits(t.localPosition, s.Expected(c.secondRequest)));
        // Once placed again, the next pass has nothing to do.
        batch.Begin();
        EXPECT_TRUE(batch.Holds(t, c.secondRequest, note));
    }
}

TEST(PlacementBatch, ANoteCountsOnlyWithTheBatchThatWroteIt) {
    Scene s;
    PlacementBatch first;
    PlacementBatch second;
    PlacementBatch::Note note;
    Transform& t = s.piece.transform();
    first.Begin();
    first.Place(t, {2.0f, 2.0f}, note);
    second.Begin();
    second.SetPosition(s.other.transform(), {0.0f, 0.0f});  // the second batch keeps the same chain too
    // The piece does stand at the requested spot, but the note came from the other batch, so the
    // second batch must not rely on it.
    EXPECT_FALSE(second.Holds(t, {2.0f, 2.0f}, note));
    first.Begin();
    // The refused query leaves the note usable for its own batch, and moving the sibling changed
    // nothing above the piece.
    EXPECT_TRUE(first.Holds(t, {2.0f, 2.0f}, note));
}

}  // namespace
