#pragma once
// When the valley goes to its file and whether a game begins from it, for a player who chose
// to continue where they left off. With the choice off nothing is read or written; turning it
// off leaves the kept valley as it was.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/KeptValley.h"
#include "platform/KeptFile.h"

namespace pellmoor {

class Valley;

class ValleyKeeper {
public:
    // Keeps nothing at all: the artist views, and games that keep no files.
    ValleyKeeper() = default;
    // Keeps the valley in `file` while `on`; what goes wrong is said in one line on `errors`.
    ValleyKeeper(KeptFile file, bool on, std::ostream& errors);
    // The player's own file, errors on standard error.
    static ValleyKeeper standard(bool on);

    bool on() const { return on_; }
    void setOn(bool on) { on_ = on; }

    // At start: the kept valley to resume, when the choice is on and one is kept that the game
    // can use. A file it cannot use is moved aside, and why is said in one line.
    std::optional<KeptValley> resume();
    // After each frame: keeps the valley once a game hour has passed since it was last kept
    // (or since it began here).
    void frame(const Valley& valley);
    // At quit, when the window loses the focus and when a new walk replaces the kept one.
    void keep(const Valley& valley);

private:
    // Whether writing may go ahead: this game holds the right to keep, and whatever was at the
    // path before is a kept valley or has been moved out of the way.
    bool mayWrite();
    // Moves a file the game cannot use out of the way; false when it stays.
    bool setAside(const std::string& reason);
    void say(const std::string& line);

    std::optional<KeptFile> file_;
    bool on_ = false;
    std::ostream* errors_ = nullptr;
    std::unique_ptr<KeepingClaim> claim_;
    // The file at the path was looked at and is safe to replace.
    bool cleared_ = false;
    std::optional<int64_t> keptHour_;
    std::string lastSaid_;
};

}  // namespace pellmoor
