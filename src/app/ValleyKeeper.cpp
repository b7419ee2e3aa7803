/*
 * Decides when the valley's record is read, written or moved aside. resume belongs before the
 * first frame; after that, frame calls keep when the game hour changes. A write needs the choice
 * to be on, the claim to be held, and cleared_, which says that the file at the path may be
 * replaced. The claim is taken only when first needed and then lasts as long as the keeper.
 */
#include "app/ValleyKeeper.h"

#include <iostream>
#include <utility>

#include "app/Valley.h"
#include "text/Printable.h"
#include "world/World.h"

namespace pellmoor {

ValleyKeeper::ValleyKeeper(KeptFile file, bool on, std::ostream& errors)
    : file_(std::move(file)), on_(on), errors_(&errors) {}

ValleyKeeper ValleyKeeper::standard(bool on) { return ValleyKeeper(KeptFile::standard(), on, std::cerr); }

std::optional<KeptValley> ValleyKeeper::resume() {
    if (!on_ || !file_) return std::nullopt;
    const FileContents contents = file_->read();
    if (contents.missing) {
        cleared_ = true;
        return std::nullopt;
    }
    const KeptReading reading = contents.bytes ? readKept(*contents.bytes) : KeptReading{std::nullopt, contents.reason};
    if (reading.valley) {
        cleared_ = true;
        keptHour_ = reading.valley->minute / minutesPerHour;
        return reading.valley;
    }
    setAside("Pellmoor starts a new walk: the kept valley " + printable(file_->file().string()) + " cannot be used (" +
             reading.reason + ")");
    return std::nullopt;
}

// Compares whole hours of the game clock, so a walk resumed late in an hour is soon kept again,
// and waiting a day makes one write.
void ValleyKeeper::frame(const Valley& valley) {
    const int64_t hour = valley.world().minute / minutesPerHour;
    if (!keptHour_) keptHour_ = hour;
    if (hour != *keptHour_) keep(valley);
}

void ValleyKeeper::keep(const Valley& valley) {
    if (!on_ || !file_) return;
    const KeptValley kept = valley.kept();
    // Set before the write is tried, so a failure waits for the next hour instead of being
    // repeated every frame.
    keptHour_ = kept.minute / minutesPerHour;
    if (!mayWrite()) return;
    if (const auto reason = file_->write(keptText(kept))) say("Pellmoor could not keep the walk: " + *reason);
}

// The claim is tried once: if another game held it then, this keeper never writes, even after that
// game ends.
bool ValleyKeeper::mayWrite() {
    if (!claim_) {
        claim_ = std::make_unique<KeepingClaim>(file_->file());
        if (!claim_->held()) say("Pellmoor keeps no walk: another Pellmoor is keeping the valley");
    }
    if (!claim_->held()) return false;
    if (cleared_) return true;
    // The choice was off at start: what is there now was never looked at.
    const FileContents contents = file_->read();
    const KeptReading reading = contents.bytes ? readKept(*contents.bytes) : KeptReading{std::nullopt, contents.reason};
    if (contents.missing || reading.valley) {
        cleared_ = true;
        return true;
    }
    return setAside("Pellmoor found a kept valley " + printable(file_->file().string()) + " it cannot use (" +
                    reading.reason + ")");
}

// Claims before moving, so a file another running game is keeping is not taken from under it. When
// the move fails cleared_ stays false, and the next keep looks at the file again.
bool ValleyKeeper::setAside(const std::string& reason) {
    if (!claim_) claim_ = std::make_unique<KeepingClaim>(file_->file());
    if (!claim_->held()) {
        say(reason + "; another Pellmoor is keeping the valley");
        return false;
    }
    const KeptFile::Aside aside = file_->moveAside();
    if (!aside.movedTo) {
        say(reason + "; it is left as it is and this walk will not be kept: " + aside.reason);
        return false;
    }
    cleared_ = true;
    say(reason + "; it was moved to " + printable(aside.movedTo->string()));
    return true;
}

void ValleyKeeper::say(const std::string& line) {
    // A write that keeps failing the same way says so once.
    if (line == lastSaid_) return;
    lastSaid_ = line;
    *errors_ << line << std::endl;
}

}  // namespace pellmoor
