#pragma once
// The menu laid over the picture: every choice of the menu bar within reach of a pad alone,
// and of the keys in full screen, where the menu bar hides.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/WindowComforts.h"
#include "platform/PadEvent.h"
#include "text/MenuTexts.h"

namespace pellmoor {

class Game;

// What the player does in the open menu, from a pad or the keys.
enum class MenuInput { up, down, left, right, choose, back };

// One line of the menu as shown: the entry's title, its value (empty for an entry that only
// acts) and whether the cursor is on it.
struct MenuLine {
    std::string title;
    std::string value;
    bool selected = false;
    friend bool operator==(const MenuLine&, const MenuLine&) = default;
};

class GameMenu {
public:
    // The valley's menu, or an artist view's.
    explicit GameMenu(GameView view);

    bool open() const { return open_; }
    // Start, or F10 in full screen: a closed menu opens on its first entry, an open one closes.
    void toggle();
    void close();
    // Controls was chosen: the menu shows the controls sheet in place of its entries until
    // back or choose returns to them.
    bool showsControls() const { return open_ && controls_; }

    std::span<const MenuEntry> entries() const { return entries_; }
    size_t cursor() const { return cursor_; }
    MenuEntry selected() const { return entries_[cursor_]; }

    // One move or choice. Up and down move the cursor round the entries; left and right change
    // a value; choose changes a value or does the entry's deed; back closes. Choices change
    // through the game's own operations, the menu bar's, so they are stored at once; what the
    // window must do itself comes back.
    WindowCommand input(MenuInput input, Game& game);
    // A click on the entry at `index`: the cursor goes there and chooses it.
    WindowCommand click(size_t index, Game& game);

    std::vector<MenuLine> lines(const Game& game) const;
    // The hints at the menu's foot, naming the buttons of the pad in use, else the keys.
    std::string hints(const Game& game) const;

    // How the pads' buttons and the keys read in the open menu; none for the rest.
    static std::optional<MenuInput> padInput(PadButton button);
    static std::optional<MenuInput> keyInput(uint16_t code);
    // A stick moves the cursor once as it leans past half way, and again only after it came back.
    std::optional<MenuInput> stickInput(int32_t pad, float2 stick);

private:
    // Left and right: the step through a value's choices.
    WindowCommand change(int step, Game& game);

    std::span<const MenuEntry> entries_;
    size_t cursor_ = 0;
    bool open_ = false;
    bool controls_ = false;
    struct Leaning {
        int32_t pad;
        std::optional<MenuInput> way;
    };
    std::vector<Leaning> sticks_;
};

}  // namespace pellmoor
