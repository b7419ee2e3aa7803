/*
 * Drives Exploration::update from cell to cell and checks the three collections it keeps in step.
 * seen gathers the world's cells within nine of each centre and keeps them, chunks holds the 8 x 8
 * blocks near the current centre, and visible lists the cells found in both, sorted for drawing.
 * Since chunks and visible change with the centre while seen only grows, the tests that walk about
 * run expectVisibleIsTheRevealedWindow after their moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "view/Exploration.h"

namespace pellmoor {
namespace {

std::set<Cell> chunkKeys(const Exploration& e) {
    // A sorted set, so that comparing with window does not depend on the order in which chunks
    // keeps its keys.
    std::set<Cell> keys;
    for (const auto& [key, cells] : e.chunks) keys.insert(key);
    return keys;
}

std::set<Cell> window(int64_t cx0, int64_t cx1, int64_t cy0, int64_t cy1) {
    std::set<Cell> keys;
    for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy) keys.insert({cx, cy});
    return keys;
}

// What `visible` must hold whatever the walk: exactly the revealed cells of the loaded
// chunks, back to front.
void expectVisibleIsTheRevealedWindow(const Exploration& e) {
    size_t revealedInChunks = 0;
    for (const auto& [key, cells] : e.chunks)
        for (Cell c : cells) {
            EXPECT_EQ(c.x / 8, key.x);
            EXPECT_EQ(c.y / 8, key.y);
            revealedInChunks += e.seen.contains(c);
        }
    // Equal counts, membership in both collections and the strict order checked below, which
    // admits no duplicate, together show that visible lacks nothing and holds nothing extra.
    EXPECT_EQ(e.visible.size(), revealedInChunks);
    for (Cell c : e.visible) {
        EXPECT_TRUE(e.seen.contains(c)) << c.x << ", " << c.y;
        EXPECT_TRUE(e.chunks.contains(Cell{c.x / 8, c.y / 8})) << c.x << ", " << c.y;
    }
    for (size_t k = 1; k < e.visible.size(); ++k) {
        // The smaller x + y is drawn first; among equal sums the smaller y goes first, as in (2,
        // 1), (1, 2), (0, 3).
        const Cell a = e.visible[k - 1], b = e.visible[k];
        EXPECT_TRUE(a.x + a.y < b.x + b.y || (a.x + a.y == b.x + b.y && a.y < b.y))
            << a.x << "," << a.y << " before " << b.x << "," << b.y;
    }
}

TEST(ExplorationTest, FirstRevealAroundTheStart) {
    Exploration e;
    e.update({4, 9});
    EXPECT_EQ(e.lastCenter, (Cell{4, 9}));
    EXPECT_EQ(chunkKeys(e), window(0, 1, 0, 2));
    EXPECT_EQ(e.seen.size(), 204u);
    // Stops the test on a short list, because the iterators below would otherwise run outside it.
    ASSERT_EQ(e.visible.size(), 204u);
    const std::vector<Cell> first(e.visible.begin(), e.visible.begin() + 6);
    const std::vector<Cell> last(e.visible.end() - 3, e.visible.end());
    EXPECT_EQ(first, (std::vector<Cell>{{0, 1}, {1, 1}, {0, 2}, {2, 1}, {1, 2}, {0, 3}}));
    EXPECT_EQ(last, (std::vector<Cell>{{10, 15}, {9, 16}, {8, 17}}));
    expectVisibleIsTheRevealedWindow(e);
}

TEST(ExplorationTest, ChunksListTheirCellsColumnByColumn) {
    Exploration e;
    e.update({4, 9});
    // In this chunk the index is 8 (x - 8) + (y - 16), so index 8 starts the second column at (9,
    // 16).
    const auto& cells = e.chunks.at(Cell{1, 2});
    ASSERT_EQ(cells.size(), 64u);
    EXPECT_EQ(cells[0], (Cell{8, 16}));
    EXPECT_EQ(cells[1], (Cell{8, 17}));
    EXPECT_EQ(cells[7], (Cell{8, 23}));
    EXPECT_EQ(cells[8], (Cell{9, 16}));
    EXPECT_EQ(cells[63], (Cell{15, 23}));
}

TEST(ExplorationTest, TheRevealIsADiscOfRadiusNine) {
    Exploration e;
    e.update({20, 20});
    EXPECT_EQ(e.seen.size(), 253u);  // lattice points within radius 9
    struct Case {
        Cell c;
        bool seen;
    };
    // A cell is seen when dx * dx + dy * dy is at most 81: (24, 28) gives 16 + 64 = 80 and is in,
    // (25, 28) gives 25 + 64 = 89 and is out.
    const Case cases[] = {{{29, 20}, true}, {{20, 11}, true},  {{26, 26}, true},
                          {{27, 27}, false}, {{30, 20}, false}, {{11, 20}, true},
                          {{24, 28}, true},  {{25, 28}, false}};
    for (const Case& c : cases) EXPECT_EQ(e.seen.contains(c.c), c.seen) << c.c.x << ", " << c.c.y;
}

TEST(ExplorationTest, ASecondUpdateAroundTheSameCellChangesNothing) {
    Exploration e;
    e.update({4, 9});
    const auto chunks = e.chunks;
    const auto seen = e.seen;
    const auto visible = e.visible;
    e.update({4, 9});
    EXPECT_EQ(e.chunks, chunks);
    EXPECT_EQ(e.seen, seen);
    EXPECT_EQ(e.visible, visible);
    EXPECT_EQ(e.lastCenter, (Cell{4, 9}));
}

TEST(ExplorationTest, TheChunkWindowFollowsThePlayer) {
    struct Case {
        Cell around;
        int64_t cx0, cx1, cy0, cy1;
    };
    // The window depends on the cell, not just on its chunk. From x = 7 the reveal reaches 16, in
    // chunk column 2, while from x = 4 it stops at 13, in column 1. Columns and rows outside the
    // world are left out.
    const Case cases[] = {
        {{47, 47}, 4, 5, 4, 5}, {{20, 20}, 1, 3, 1, 3}, {{8, 8}, 0, 2, 0, 2},
        {{4, 9}, 0, 1, 0, 2},   {{0, 0}, 0, 1, 0, 1},   {{7, 40}, 0, 2, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.around.x << ", " << c.around.y);
        Exploration fresh;
        fresh.update(c.around);
        EXPECT_EQ(chunkKeys(fresh), window(c.cx0, c.cx1, c.cy0, c.cy1));
        expectVisibleIsTheRevealedWindow(fresh);
    }
}

TEST(ExplorationTest, WalkingAwayAndBack) {
    Exploration e;
    e.update({4, 9});
    const auto firstVisible = e.visible;
    EXPECT_FALSE(e.seen.contains(Cell{43, 43}));

    e.update({43, 43});
    EXPECT_TRUE(e.seen.contains(Cell{4, 9}));
    EXPECT_TRUE(std::ranges::find(e.visible, Cell{43, 43}) != e.visible.end());
    EXPECT_TRUE(std::ranges::find(e.visible, Cell{4, 9}) == e.visible.end());
    EXPECT_FALSE(e.chunks.contains(Cell{0, 0}));
    expectVisibleIsTheRevealedWindow(e);

    // The old chunks come back with what was revealed in them, and nothing new.
    e.update({4, 9});
    EXPECT_TRUE(e.seen.contains(Cell{43, 43}));
    EXPECT_EQ(e.visible, firstVisible);
    expectVisibleIsTheRevealedWindow(e);
}

TEST(ExplorationTest, AStrollKeepsTheDrawingListConsistent) {
    Exploration e;
    size_t seenBefore = 0;
    for (Cell c : {Cell{4, 9}, Cell{5, 9}, Cell{12, 9}, Cell{12, 20}, Cell{30, 20}, Cell{30, 40},
                   Cell{12, 20}, Cell{47, 0}, Cell{0, 47}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        e.update(c);
        EXPECT_GE(e.seen.size(), seenBefore);  // the revealed land never shrinks
        seenBefore = e.seen.size();
        // As many cells as nine chunks hold, 576, bound the drawing list even while seen keeps
        // growing.
        EXPECT_LE(e.visible.size(), 24u * 24u);
        expectVisibleIsTheRevealedWindow(e);
    }
}

TEST(ExplorationTest, CentresOutsideTheWorldAreHandledWithoutFault) {
    constexpr int64_t maxI = std::numeric_limits<int64_t>::max();
    constexpr int64_t minI = std::numeric_limits<int64_t>::min();
    Exploration e;
    e.update({4, 9});
    const auto seen = e.seen;
    // Stepping nine cells outwards from either end of int64_t would overflow, which is undefined
    // for signed numbers. Such centres have to end with no chunks and an empty drawing list, and
    // must leave seen as it was.
    for (Cell c : {Cell{100, 100}, Cell{maxI, maxI}, Cell{minI, minI}, Cell{minI, maxI},
                   Cell{-40, 9}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        e.update(c);
        EXPECT_TRUE(e.chunks.empty());
        EXPECT_TRUE(e.visible.empty());
        EXPECT_EQ(e.seen, seen);
    }
    // Just off the edge the window still holds the border chunks, but nothing new is seen
    // from so far out.
    e.update({-12, 5});
    EXPECT_EQ(chunkKeys(e), window(0, 0, 0, 1));
    EXPECT_EQ(e.seen, seen);
    expectVisibleIsTheRevealedWindow(e);
}

}  // namespace
}  // namespace pellmoor
