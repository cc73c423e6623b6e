/*
 * Compares TransformPoint on a real chain of GameObjects with a plain reference calculation, down
 * to the bits of the result. StepByStep applies scale, rotation and position for one step after
 * another, and the test builds the same steps as nested objects. Exact bits matter because zeros
 * of either sign compare equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/PlacementBatch.h"
#include "engine/World.h"

using namespace Veldane::Engine;

namespace {

struct StepValues {
    Vec2 position;
    float rotation;
    Vec2 scale;
};

// A point mapped up a chain one step at a time, each plain step adding 0 as it always has.
Vec2 StepByStep(Vec2 p, const std::vector<StepValues>& chain) {
    for (const StepValues& s : chain) {
        // -0 equals 0 here, so a step with negative zeros counts as plain. Adding +0 is not a
        // no-op: it turns -0 into +0, which skipping the step would miss.
        const bool plain = s.position.x == 0.0f && s.position.y == 0.0f && s.rotation == 0.0f &&
                           s.scale.x == 1.0f && s.scale.y == 1.0f;
        if (plain)
            p = {p.x + 0.0f, p.y + 0.0f};
        else
            p = Vec2::Rotate({p.x * s.scale.x, p.y * s.scale.y}, s.rotation) + s.position;
    }
    return p;
}

TEST(Transform, PointsMapToTheSameBitsThroughAnyMixOfPlainAndRealSteps) {
    const StepValues plain{{0.0f, 0.0f}, 0.0f, {1.0f, 1.0f}};
    const StepValues minusZero{{-0.0f, 0.0f}, -0.0f, {1.0f, 1.0f}};  // plain too
    const StepValues shifted{{2.5f, -1.25f}, 0.0f, {1.0f, 1.0f}};
    const StepValues mirrored{{0.0f, 0.0f}, 0.0f, {-1.0f, 1.0f}};  // turns +0 into -0
    const StepValues turned{{1.0f, 0.0f}, 30.0f, {2.0f, 0.5f}};
    const std::vector<std::vector<StepValues>> chains = {
        {plain},
        {plain, plain, minusZero},
        {mirrored, plain},
        {plain, mirrored, plain, plain},
        {mirrored, mirrored, plain},
        {plain, shifted, plain, turned, plain},
        {turned, mirrored, minusZero, plain},
    };
    const Vec2 points[] = {{0.0f, 0.0f}, {-0.0f, -0.0f}, {-0.0f, 3.0f}, {1.5f, -2.0f}, {NAN, 1.0f}};
    for (size_t c = 0; c < chains.size(); ++c) {
        World world;
        GameObject* parent = nullptr;
        // Built from the root down; the chain lists the nearest step first.
        for (size_t k = chains[c].size(); k-- > 0;) {
            // After the loop `parent` is the object of the chain's first entry, the innermost one,
            // where the mapping starts.
            GameObject& o = world.CreateObject("step", parent);
            o.transform().localPosition = chains[c][k].position;
            o.transform().localRotation = chains[c][k].rotation;
            o.transform().localScale = chains[c][k].scale;
            parent = &o;
        }
        for (const Vec2 p : points) {
            SCOPED_TRACE(testing::Message() << "chain " << c << ", point " << p.x << "," << p.y);
            const Vec2 mapped = parent->transform().TransformPoint(p);
            const Vec2 expected = StepByStep(p, chains[c]);
            // A NaN may carry different bits depending on how it was computed, so for x only its
            // being NaN is compared.
            if (std::isnan(expected.x))
                EXPECT_TRUE(std::isnan(mapped.x));
            else
                EXPECT_TRUE(SameBits(mapped.x, expected.x));
            EXPECT_TRUE(SameBits(mapped.y, expected.y));
        }
    }
}

}  // namespace
