// Clicks, drags and the loss of focus.
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"

namespace pellmoor {
namespace {

// Pointer

TEST_F(GameFixture, ClickOnOpenGroundWalksThereAndDoubleClickRuns) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // A visible walkable cell a few steps from the player, with no object on it.
    std::optional<Cell> goal;
    for (Cell c : valley.exploration().visible) {
        const int64_t d = std::abs(c.x - 4) + std::abs(c.y - 9);
        const float2 p = valley.camera().screen(c);
        if (d >= 3 && d <= 5 && World::walkable(c) && !valley.camera().interaction(p, valley.exploration().seen) &&
            valley.camera().pick(p, valley.exploration().visible) == c &&
            !valley.exploration().route(valley.world().player(), c).empty()) {
            goal = c;
            break;
        }
    }
    ASSERT_TRUE(goal);
    const float2 point = valley.camera().screen(*goal);
    valley.mouse(point, viewport, 1, MousePhase::leftDown);
    EXPECT_TRUE(valley.guidingMouse());
    EXPECT_FALSE(valley.running());
    EXPECT_EQ(valley.lastTarget(), goal);
    EXPECT_FALSE(valley.route().empty());
    valley.mouse(point, viewport, 1, MousePhase::leftUp);
    EXPECT_FALSE(valley.guidingMouse());
    walk(valley, 240);
    EXPECT_EQ(valley.world().player(), *goal);
    EXPECT_TRUE(valley.route().empty());

    // Back by double click: a run.
    const float2 home = valley.camera().screen(Cell{4, 9});
    valley.mouse(home, viewport, 1, MousePhase::leftDown);
    valley.mouse(home, viewport, 2, MousePhase::leftDown);
    EXPECT_TRUE(valley.running());
    valley.mouse(home, viewport, 2, MousePhase::leftUp);
    walk(valley, 3);
    EXPECT_TRUE(valley.sprinting());
}

TEST_F(GameFixture, SteeringReAimsOnlyWhenThePointersCellChanges) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    const float2 here = valley.camera().screen(Cell{4, 8});
    valley.mouse(here, viewport, 1, MousePhase::leftDown);
    ASSERT_EQ(valley.lastTarget(), (Cell{4, 8}));
    valley.walk({{9, 9}});  // a marker: no re-route must replace it
    valley.mouse(here + float2{1, 0}, viewport, 1, MousePhase::leftDragged);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
    // A new press re-routes even to the same cell.
    valley.mouse(here, viewport, 1, MousePhase::leftDown);
    EXPECT_NE(valley.route(), (std::vector<float2>{{9, 9}}));
    // A pointer over no visible cell keeps the current walk.
    valley.walk({{9, 9}});
    valley.mouse({-5000, -5000}, viewport, 1, MousePhase::leftDragged);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
    EXPECT_EQ(valley.mousePoint(), (float2{-5000, -5000}));
    valley.mouse({-5000, -5000}, viewport, 3, MousePhase::leftDown);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
    EXPECT_TRUE(valley.running());
    EXPECT_FALSE(valley.lastTarget());
    // Dragging without a press steers nothing.
    valley.mouse(here, viewport, 1, MousePhase::leftUp);
    valley.mouse(valley.camera().screen(Cell{5, 9}), viewport, 1, MousePhase::leftDragged);
    EXPECT_EQ(valley.route(), (std::vector<float2>{{9, 9}}));
}

TEST_F(GameFixture, ClickOnAnObjectUsesItInReachOrWalksUpToIt) {
    Valley valley = valleyAt();
    const PellmoorViewport viewport = PellmoorViewport::standard();
    // The hearth is beside the start: used at once, without moving.
    valley.mouse(valley.camera().screen(cellOf(WorldInteraction::hearth)), viewport, 1, MousePhase::leftDown);
    EXPECT_EQ(valley.state().message, PellmoorLine::hearthWarmth);
    EXPECT_EQ(valley.world().position, World::startPosition);
    EXPECT_FALSE(valley.guidingMouse());

    // The portal is out of reach: an approach, used once on arrival.
    ASSERT_TRUE(valley.exploration().seen.contains(cellOf(WorldInteraction::portal)));
    valley.mouse(valley.camera().screen(cellOf(WorldInteraction::portal)), viewport, 1, MousePhase::leftDown);
    EXPECT_EQ(valley.approachTarget(), WorldInteraction::portal);
    EXPECT_FALSE(valley.route().empty());
    EXPECT_FALSE(valley.guidingMouse());
    EXPECT_EQ(valley.state().message, PellmoorLine::hearthWarmth);
    int uses = 0;
    for (int i = 0; i < 600 && uses == 0; ++i) {
        walk(valley, 1);
        if (valley.state().message == PellmoorLine::silentPortal) ++uses;
    }
    ASSERT_EQ(uses, 1);
    EXPECT_TRUE(isInReach(WorldInteraction::portal, valley.world().player()));
    EXPECT_FALSE(valley.approachTarget());
    EXPECT_TRUE(valley.route().empty());
    const double used = valley.state().captionStarted;
    walk(valley, 30);
    EXPECT_EQ(valley.state().captionStarted, used);
}

TEST_F(GameFixture, FocusLossAndPreviewsLeaveNothingSteering) {
    Game game = make();
    game.input(press(KEY_W, true));
    game.mouse(game.valley()->camera().screen(Cell{4, 8}), PellmoorViewport::standard(), 1, MousePhase::leftDown);
    game.focusLost();
    EXPECT_TRUE(game.valley()->held().empty());
    EXPECT_FALSE(game.valley()->usingShift());
    EXPECT_FALSE(game.valley()->guidingMouse());

    // A study has nothing to click: a double click where the valley's ground would be starts
    // nothing and changes no label.
    const float2 ground = game.valley()->camera().screen(Cell{4, 8});
    Game art = make(GameView::artPreview);
    const uint64_t revision = art.texts().revision;
    art.mouse(ground, {{100, 100}}, 2, MousePhase::leftDown);
    EXPECT_EQ(art.pointsAtObject(ground, {{100, 100}}), false);
    EXPECT_EQ(art.texts().revision, revision);
}

}  // namespace
}  // namespace pellmoor
