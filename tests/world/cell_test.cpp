/*
 * Checks cell arithmetic for ordinary coordinates and at both ends of the int64_t range. Points
 * are rounded to cells, then neighbours, hashes and distances are compared with literal tables or
 * with the hash formula worked out separately. At the extremes the rules differ: neighbour steps
 * and hashes wrap modulo 2^64, while a distance stops at the largest value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

#include "world/Cell.h"

namespace pellmoor {
namespace {

constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
constexpr int64_t minI = std::numeric_limits<int64_t>::min();

TEST(CellTest, PositionsRoundHalvesAwayFromZero) {
    struct Case {
        float2 at;
        Cell expected;
    };
    // The row 2.5 to 3 rules out rounding halves to even, and -2.5 to -3 rules out floor(v + 0.5),
    // which gives -2. A float holds 1e10 exactly, and the result needs more than 32 bits.
    const Case cases[] = {
        {{2.5f, -2.5f}, {3, -3}},   {{0.49f, 0.51f}, {0, 1}}, {{2.49f, -2.49f}, {2, -2}},
        {{-0.5f, 0.5f}, {-1, 1}},   {{4.0f, 9.0f}, {4, 9}},   {{-0.49f, 47.5f}, {0, 48}},
        {{3.5f, 1e10f}, {4, 10000000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(Cell(c.at), c.expected);
    }
}

// The order is +x, -x, +y, -y. The hares' next hop is an index into options kept in this order, so
// reordering would change where they go.
TEST(CellTest, NeighboursComeInSearchOrderAndIncludeCellsOutsideTheWorld) {
    const std::array<Cell, 4> expected{Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}};
    EXPECT_EQ(Cell(0, 0).neighbors(), expected);
    const std::array<Cell, 4> inside{Cell{21, 7}, Cell{19, 7}, Cell{20, 8}, Cell{20, 6}};
    EXPECT_EQ(Cell(20, 7).neighbors(), inside);
}

TEST(CellTest, NeighboursOfExtremeCellsAreDefined) {
    // Steps past the end of the range wrap; callers reject such cells as outside the world.
    const auto around = Cell(maxI, minI).neighbors();
    EXPECT_EQ(around[0], Cell(minI, minI));
    EXPECT_EQ(around[1], Cell(maxI - 1, minI));
    EXPECT_EQ(around[2], Cell(maxI, minI + 1));
    EXPECT_EQ(around[3], Cell(maxI, maxI));
}

// The hash formula evaluated modulo 2^128 from the exact coordinates plus one, then reduced
// to its low 64 bits: the two's complement value the game's hash must give.
int64_t wideHash(int64_t x, int64_t y) {
    using Wide = unsigned __int128;
    // Widening comes before the addition, so maxI + 1 is 2^63 instead of a signed overflow.
    // Negative values become residues modulo 2^128, which leaves their low 64 bits correct.
    const Wide x1 = static_cast<Wide>(static_cast<__int128>(x) + 1);
    const Wide y1 = static_cast<Wide>(static_cast<__int128>(y) + 1);
    const auto low = [](Wide v) { return static_cast<uint64_t>(v); };
    return static_cast<int64_t>(low(x1 * 73856093) ^ low(y1 * 19349663) ^
                                low((x1 * y1) * 83492791));
}

TEST(CellTest, HashMatchesItsFormulaAcrossTheWorld) {
    EXPECT_EQ(cellHash(0, 0), 28855157);
    for (int64_t x = 0; x < valleySize; ++x)
        for (int64_t y = 0; y < valleySize; ++y) {
            const int64_t exact = ((x + 1) * 73856093) ^ ((y + 1) * 19349663) ^
                                  (((x + 1) * (y + 1)) * 83492791);
            ASSERT_EQ(cellHash(x, y), exact) << x << ", " << y;
            // The hare tests take this hash modulo the number of options to get an index, which a
            // negative hash could push below zero.
            ASSERT_GE(cellHash(x, y), 0) << x << ", " << y;
            ASSERT_EQ(cellHash(Cell{x, y}), exact);
        }
}

TEST(CellTest, HashOfHugeCoordinatesWrapsInsteadOfOverflowing) {
    const Cell cases[] = {{maxI, maxI}, {minI, minI}, {maxI, minI}, {-1, -1}, {-2, 5},
                          {1LL << 40, -(1LL << 41)}, {minI, 0}, {0, maxI}};
    for (Cell c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(cellHash(c), wideHash(c.x, c.y));
        // The set's hash must be defined for the same cells.
        std::unordered_set<Cell> cells{c};
        EXPECT_TRUE(cells.contains(c));
    }
}

TEST(CellTest, ManhattanDistanceSaturatesForCellsTooFarApart) {
    struct Case {
        Cell a, b;
        int64_t expected;
    };
    // The last two rows straddle the limit: (maxI - 1) + 1 is exactly maxI, while (maxI - 2) + 1
    // must come back unclamped.
    const Case cases[] = {
        {{4, 9}, {4, 10}, 1},
        {{4, 9}, {3, 4}, 6},
        {{-3, 2}, {2, -3}, 10},
        {{minI, 0}, {maxI, 0}, maxI},
        {{0, minI}, {0, 0}, maxI},
        {{maxI, maxI}, {0, 0}, maxI},
        {{maxI, 0}, {0, 0}, maxI},
        {{maxI - 1, 0}, {0, 1}, maxI},
        {{maxI - 2, 0}, {0, 1}, maxI - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y);
        EXPECT_EQ(manhattanDistance(c.a, c.b), c.expected);
        EXPECT_EQ(manhattanDistance(c.b, c.a), c.expected);
    }
}

}  // namespace
}  // namespace pellmoor
