// The factor the window is shown at and the set that draws it: every set
// pixel covers at most 2 x 2 screen pixels, else the largest smaller factor
// that a set draws so is taken; the scale keys step over the coarse factors.
#include "toolkit/sharp_factor.h"

#include <gtest/gtest.h>

namespace kelda {
namespace {

TEST(SharpFactor, EachFactorWithEverySet) {
    const struct {
        int wanted, shown, set;
    } cases[] = {
        {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},   // a set drawn for each
        {5, 4, 4},                                     // 1:1 at 5 would be coarse: the 4x set at 4
        {6, 6, 3},                                     // the 3x set doubled
        {7, 6, 3},                                     //
        {8, 8, 4},                                     // the 4x set doubled
        {9, 8, 4}, {10, 8, 4}, {11, 8, 4}, {12, 8, 4}, // 3x at 9, 2x at 10, 4x at 12: each coarse
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sharp_factor(c.wanted), c.shown) << "factor " << c.wanted;
        EXPECT_EQ(set_for_factor(sharp_factor(c.wanted)), c.set) << "factor " << c.wanted;
        EXPECT_LE(sharp_factor(c.wanted), 2 * set_for_factor(sharp_factor(c.wanted)));
    }
}

TEST(SharpFactor, WithOnlySomeSets) {
    const struct {
        unsigned sets;
        int wanted, shown, set;
    } cases[] = {
        {0, 1, 1, 1},  {0, 2, 2, 1},  {0, 3, 2, 1},  {0, 9, 2, 1},   // 1:1 alone: at most doubled
        {1u << 2, 3, 2, 2}, {1u << 2, 4, 4, 2}, {1u << 2, 5, 4, 2},  // 1:1 and 2x
        {1u << 4, 3, 2, 1}, {1u << 4, 6, 4, 4}, {1u << 4, 8, 8, 4},  // 1:1 and 4x
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sharp_factor(c.wanted, c.sets), c.shown) << "sets " << c.sets << " factor " << c.wanted;
        EXPECT_EQ(set_for_factor(c.shown, c.sets), c.set) << "sets " << c.sets << " factor " << c.wanted;
    }
}

TEST(SharpFactor, StepsGoToTheNextSharpFactor) {
    const struct {
        int from, step, largest, to;
    } cases[] = {
        {4, 1, 9, 6}, {6, -1, 9, 4}, {6, 1, 9, 8}, {8, 1, 9, 8},  // nothing beyond 8 below 9
        {1, -1, 9, 1}, {3, 1, 3, 3}, {2, 1, 5, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_sharp_factor(c.from, c.step, c.largest), c.to) << c.from << " by " << c.step;
}

}  // namespace
}  // namespace kelda
