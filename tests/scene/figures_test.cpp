#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "scene/SceneProbe.h"
#include "scene/SpriteArt.h"

namespace pellmoor {
namespace {

using art::shadowColor;

std::vector<std::string> strings(std::initializer_list<Rows> parts) {
    std::vector<std::string> out;
    for (Rows part : parts) {
        for (std::string_view row : part) out.emplace_back(row);
    }
    return out;
}

// Padded on the right to `width` and read backwards; the spaces that lead the mirrored row
// are real columns, trailing ones are not drawn.
std::vector<std::string> mirrored(std::vector<std::string> rows, size_t width) {
    for (std::string& row : rows) {
        row.resize(width, ' ');
        std::reverse(row.begin(), row.end());
        row.erase(row.find_last_not_of(' ') + 1);
    }
    return rows;
}

void expectShadow(const Scene& s, float2 at, float width, float depth) {
    ASSERT_GE(s.vertices.size(), 6u);
    const float2 l{at.x - width, at.y}, t{at.x + 1, at.y - depth}, r{at.x + width, at.y - 1},
        b{at.x + 1, at.y + depth};
    const std::array<float2, 6> expected{l, t, r, l, r, b};
    for (size_t i = 0; i < 6; ++i) {
        const float2 p = pixelOf(s.vertices[i], s);
        EXPECT_FLOAT_EQ(p.x, expected[i].x) << "shadow vertex " << i;
        EXPECT_FLOAT_EQ(p.y, expected[i].y) << "shadow vertex " << i;
        EXPECT_EQ(rgb(s.vertices[i]), shadowColor);
    }
}

// ---- World player ----------------------------------------------------------------------------

using art::Legs;

std::vector<std::string> worldRows(const Legs& legs) {
    std::vector<std::string> rows;
    for (std::string_view row : art::worldPersonUpper) rows.emplace_back(row);
    for (std::string_view leg : legs) rows.emplace_back(leg);
    return rows;
}

// The stride picks the leg frame; stride frames raise the body one pixel walking, two running.
TEST(WorldPerson, StrideSelectsLegsAndRise) {
    struct Case {
        float stride;
        bool running;
        size_t frame;
        float rise;
    };
    const Case cases[] = {
        {0.0f, false, 0, 26}, {1.5f, false, 1, 27}, {2.99f, false, 2, 26}, {3.99f, false, 3, 27},
        {4.0f, false, 0, 26}, {0.0f, true, 0, 26},  {1.5f, true, 1, 28},   {2.99f, true, 2, 26},
        {3.99f, true, 3, 28}, {4.0f, true, 0, 26},  {1.0f, true, 1, 28},   {0.999f, false, 0, 26},
        // Never produced by the frame tick; folded into the cycle instead of indexing past it.
        {-0.5f, false, 0, 26}, {-1.0f, false, 3, 27}, {-6.0f, true, 2, 26},
        {std::nanf(""), true, 0, 26}, {INFINITY, false, 0, 26}, {1e30f, true, 0, 26},
    };
    const float2 at{100, 120};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stride " << c.stride << " running " << c.running);
        Scene s(noon, square);
        s.worldPerson(at, c.stride, 1, c.running);
        expectShadow(s, at, 8, 3);
        const Legs& legs = c.running ? art::runLegs[c.frame] : art::walkLegs[c.frame];
        EXPECT_EQ(pictureOf(s, art::worldPersonColors, {at.x - 7, at.y - c.rise}), worldRows(legs));
    }
}

TEST(WorldPerson, NegativeFacingMirrorsWithinFifteenColumns) {
    struct Case {
        int64_t facing;
        bool mirror;
    };
    const Case cases[] = {{1, false}, {0, false}, {7, false}, {-1, true}, {-3, true}};
    const float2 at{90, 140};
    for (const Case& c : cases) {
        for (bool running : {false, true}) {
            for (size_t frame = 0; frame < 4; ++frame) {
                SCOPED_TRACE(testing::Message() << "facing " << c.facing << " running "
                                                << running << " frame " << frame);
                Scene s(noon, square);
                s.worldPerson(at, static_cast<float>(frame), c.facing, running);
                expectShadow(s, at, 8, 3);
                const auto rows = worldRows(running ? art::runLegs[frame] : art::walkLegs[frame]);
                const float rise = frame % 2 == 0 ? 26 : (running ? 28 : 27);
                EXPECT_EQ(pictureOf(s, art::worldPersonColors, {at.x - 7, at.y - rise}),
                          c.mirror ? mirrored(rows, 15) : rows);
            }
        }
    }
}

// ---- Preview player --------------------------------------------------------------------------

// The passing pose and the two stride frames of the small figure's arms and legs.
constexpr Rows armsPassing = art::previewArms[0], armsFrame1 = art::previewArms[1],
               armsFrame3 = art::previewArms[3];
constexpr Rows legsPassing = art::previewPassing, walk1 = art::previewWalkLegs[1],
               run1 = art::previewRunLegs[1], walk3 = art::previewWalkLegs[3],
               run3 = art::previewRunLegs[3];

// Running changes only the stride frames of the small figure, in both rows and height.
TEST(Person, FramesArmsLegsAndRise) {
    struct Case {
        float stride;
        bool running;
        Rows arms;
        Rows legs;
        float rise;
    };
    const Case cases[] = {
        {0.0f, false, armsPassing, legsPassing, 15}, {0.0f, true, armsPassing, legsPassing, 15},
        {2.5f, false, armsPassing, legsPassing, 15}, {2.5f, true, armsPassing, legsPassing, 15},
        {1.0f, false, armsFrame1, walk1, 16},        {1.0f, true, armsFrame1, run1, 17},
        {3.99f, false, armsFrame3, walk3, 16},       {3.99f, true, armsFrame3, run3, 17},
        {5.0f, true, armsFrame1, run1, 17},
    };
    const float2 at{60, 80};
    for (const Case& c : cases) {
        for (int64_t facing : {1, -1}) {
            SCOPED_TRACE(testing::Message() << "stride " << c.stride << " running " << c.running
                                            << " facing " << facing);
            Scene s(noon, square);
            s.person(at, c.stride, facing, c.running);
            expectShadow(s, at, 5, 2);
            const auto rows = strings({art::previewHead, c.arms, art::previewHips, c.legs});
            ASSERT_EQ(rows.size(), 15u);
            EXPECT_EQ(pictureOf(s, art::previewPersonColors, {at.x - 4, at.y - c.rise}),
                      facing < 0 ? mirrored(rows, 9) : rows);
        }
    }
}

// ---- Hare ------------------------------------------------------------------------------------

struct HareCase {
    GrowthStage stage;
    Rows rows;
    float anchor;
    size_t widest;
};
const HareCase hares[] = {
    {GrowthStage::young, art::youngHare, 4, 9},
    {GrowthStage::juvenile, art::juvenileHare, 5, 11},
    {GrowthStage::mature, art::matureHare, 6, 13},
};

// Drawn facing either way, lifted or not, twitching its ears or not: the shadow stays on the
// foot point, the anchor column stays over it and the ear tips move toward the back.
TEST(Hare, RowsPlacementLiftAndEarTwitch) {
    struct Case {
        int64_t frame;
        float lift;
        bool twitch;
    };
    const Case cases[] = {{0, 0, false},  {18, 0, false}, {19, 0, true},
                          {20, 2, true},  {21, 2, false}, {5, 2, false}};
    const float2 at{128, 90};
    for (const HareCase& h : hares) {
        for (const Case& c : cases) {
            for (bool left : {false, true}) {
                SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(h.stage)
                                                << " frame " << c.frame << " lift " << c.lift
                                                << " left " << left);
                Scene s(noon, square);
                s.hare(at, h.stage, c.frame, c.lift, left);
                expectShadow(s, at, h.anchor, 2);
                auto rows = strings({h.rows});
                const auto w = static_cast<float>(h.widest);
                if (left) rows = mirrored(rows, h.widest);
                if (c.twitch) rows[0] = left ? " " + rows[0] : rows[0].substr(1);
                const float originX = left ? at.x - (w - h.anchor) : at.x - h.anchor;
                const float originY = at.y - c.lift - static_cast<float>(h.rows.size() - 1);
                EXPECT_EQ(pictureOf(s, art::hareColors, {originX, originY}), rows);
            }
        }
    }
}

// Facing left is the exact reflection of facing right about the vertical through the foot
// point, rect for rect, ear twitch included.
TEST(Hare, FacingLeftMirrorsFacingRightAboutTheFootPoint) {
    const float2 at{128, 100};
    for (const HareCase& h : hares) {
        for (int64_t frame : {0, 18, 19, 20, 21}) {
            for (float lift : {0.0f, 2.0f}) {
                SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(h.stage)
                                                << " frame " << frame << " lift " << lift);
                Scene right(noon, square), left(noon, square);
                right.hare(at, h.stage, frame, lift, false);
                left.hare(at, h.stage, frame, lift, true);
                // Each box by its corners: top, left, right, bottom, then its colour.
                auto key = [](float x0, float x1, const Box& r) {
                    return std::tuple(r.y, x0, x1, r.y + r.h, r.color.x, r.color.y, r.color.z);
                };
                std::vector<std::tuple<float, float, float, float, float, float, float>> a, b;
                for (const Box& r : boxesOf(right, 1)) {
                    a.push_back(key(2 * at.x - (r.x + r.w), 2 * at.x - r.x, r));
                }
                for (const Box& r : boxesOf(left, 1)) b.push_back(key(r.x, r.x + r.w, r));
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                ASSERT_FALSE(a.empty());
                EXPECT_EQ(a, b);
            }
        }
    }
}

// The same comparison as the launch self-check makes: the standard viewport with the hare at
// its centre, clip x 0 as the mirror line, vertex by vertex after the shadow.
TEST(Hare, ClipSpaceVerticesMirrorAtTheViewportCentre) {
    for (const HareCase& h : hares) {
        Scene right(noon, PellmoorViewport::standard()), left(noon, PellmoorViewport::standard());
        right.hare({180, 100}, h.stage, 19, 0, false);
        left.hare({180, 100}, h.stage, 19, 0, true);
        std::vector<float> l, r;
        for (size_t i = 6; i < left.vertices.size(); ++i) l.push_back(left.vertices[i].position.x);
        for (size_t i = 6; i < right.vertices.size(); ++i) r.push_back(-right.vertices[i].position.x);
        std::sort(l.begin(), l.end());
        std::sort(r.begin(), r.end());
        ASSERT_FALSE(l.empty());
        ASSERT_EQ(l.size(), r.size());
        for (size_t i = 0; i < l.size(); ++i) EXPECT_NEAR(l[i], r[i], 1e-4f);
    }
}

}  // namespace
}  // namespace pellmoor
