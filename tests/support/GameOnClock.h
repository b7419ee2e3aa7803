#pragma once
// A game on a clock that only the test moves, named in English by the keys' Latin names.
#include <gtest/gtest.h>

#include "app/Game.h"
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
};

}  // namespace pellmoor
