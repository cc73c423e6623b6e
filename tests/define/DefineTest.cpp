/*
 * Checks that opposite directions pair up both ways, that None and numbers outside the set, such
 * as 7 and -1, give None, and that two eDir members keep their numbers.
 */
#include <gtest/gtest.h>

#include "define/Define.h"

namespace {

TEST(Define, OppositeDirections) {
    using Define::Dir;
    const int cases[][2] = {{Dir::Up, Dir::Down},    {Dir::Down, Dir::Up},   {Dir::Left, Dir::Right},
                            {Dir::Right, Dir::Left}, {Dir::None, Dir::None}, {7, Dir::None},
                            {-1, Dir::None}};
    for (const auto& c : cases) EXPECT_EQ(Dir::GetOppositeDirection(c[0]), c[1]) << c[0];
    // eDir numbers its members differently from Dir.
    EXPECT_EQ(static_cast<int>(Define::eDir::Left), 2);
    EXPECT_EQ(static_cast<int>(Define::eDir::Down), 3);
}

}  // namespace
