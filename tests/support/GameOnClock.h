#pragma once
// A game on a clock that only the test moves, named in English by the keys' Latin names.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/Ground.h"
#include "support/Speaking.h"

namespace pellmoor {

struct GameOnClock : testing::Test {
    double seconds = 1000.0;
    Game make(GameView view = GameView::valley, PellmoorLanguage language = PellmoorLanguage::english,
              GameHooks hooks = {}) {
        return Game(view, [this] { return seconds; }, speaking(language), ShortcutLabels::fallback(),
                    std::move(hooks));
    }
    Game makeAt(ValleyStart start) {
        return Game(start, [this] { return seconds; }, speaking(PellmoorLanguage::english), ShortcutLabels::fallback());
    }
    // The game with the player on open ground, away from every object and wall.
    Game onOpenGround() { return makeAt({.position = centre(openGround(3))}); }
    // n frames of the game, 60 a second.
    void walk(Game& game, int n) {
        for (int i = 0; i < n; ++i) {
            seconds += 1.0 / 60;
            game.update(1080, 612);
        }
    }
};

}  // namespace pellmoor
