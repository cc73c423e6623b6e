/*
 * Checks that digits are grouped in threes from the right with the minus sign left out of the
 * count, even for LLONG_MIN, whose magnitude does not fit a long long.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/UiKit.h"

using Veldane::Core::UiKit;

TEST(UiKit, GroupsThousandsWithCommas) {
    const struct {
        long long value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-12, "-12"},
        {INT_MAX, "2,147,483,647"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(UiKit::GroupThousands(c.value), c.shown) << c.value;
}
