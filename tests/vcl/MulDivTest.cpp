// MulDiv, with which the VCL scales lengths and font sizes.
#include <gtest/gtest.h>

#include <climits>

#include "vcl/graphics/Windows.h"

using namespace vcl;

namespace {

TEST(MulDiv, RoundsToTheNearestWithHalvesAwayFromZero) {
    struct Case {
        Integer number, numerator, denominator, result;
    };
    // For example, 69 * 19 / 13 is 100.85 and gives 101, while -11 * 144 / 96 is -16.5 and gives
    // -17. The INT_MAX rows need an intermediate product wider than 32 bits, although their
    // results fit.
    const Case cases[] = {
        {65, 19, 13, 95},
        {69, 19, 13, 101},
        {-11, 144, 96, -17},
        {11, 144, 96, 17},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {5, -1, 2, -3},
        {-5, -1, 2, 3},
        {0, 7, 3, 0},
        {7, 1, -2, -4},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {90, 19, 13, 132},
        {120, 19, 13, 175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result);
    }
}

// A result of -1 can also be genuine, as -1 * 1 / 2 shows above. INT_MIN itself is still in range.
TEST(MulDiv, MinusOneForNoDenominatorOrAResultOutOfRange) {
    EXPECT_EQ(MulDiv(5, 3, 0), -1);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, 1, 1), INT_MIN);
}

}  // namespace
