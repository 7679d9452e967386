#include "calc/kitchensettings.h"
#include "vb/vb.h"

#include <gtest/gtest.h>

#include <random>

using namespace calc;

namespace {

// The decimal rounding the engine's figures are defined by: the value as the user sees
// it (to 9 decimals), then half to even.
double decimalRounding(double value, int digits) {
    return vb::Round(vb::Round(value, 9), digits);
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbourOnTheDecimalValue) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    const std::vector<Case> cases{
        {3.6225000000000005, 3, 3.622}, // binary noise above a half
        {0.0025, 3, 0.002},
        {0.0035, 3, 0.004},
        {2.5, 0, 2},
        {-2.5, 0, -2},
        {1.005, 2, 1.0},
        {4.19375, 3, 4.194},
        {0.61538461538, 2, 0.62},
        {123.08499999999, 2, 123.08},
        {2.4999999999, 0, 2}, // a half once seen to 9 decimals
        {24.1048, 4, 24.1048},
        {1e-12, 2, 0},
        {99999.9995, 3, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value, c.digits), c.expected);
    }
}

// The quick way taken far from a half gives the very double of the decimal rounding.
TEST(RoundHalfEvenTest, SameDoubleAsTheDecimalRoundingEverywhere) {
    std::mt19937_64 random(20260315);
    std::uniform_real_distribution<double> magnitude(-3, 6);
    std::uniform_int_distribution<int> digits(0, 4);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (i % 2 ? 1 : -1);
        // Every fourth value sits on a decimal half, where the noise decides nothing.
        const int d = digits(random);
        const double v =
            i % 4 == 0 ? (std::floor(value * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d) : value;
        ASSERT_EQ(RoundHalfEven(v, d), decimalRounding(v, d)) << v << " to " << d;
    }
}

} // namespace
