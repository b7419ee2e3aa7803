#include "audio/OutputWatch.h"

namespace pellmoor {

void OutputWatch::check(Clock::time_point now) {
    if (device_) {
        if (!device_->lost()) return;
        state_ = State::none;
        lastTry_ = now;
        // An output that keeps failing as it opens would otherwise fill the log.
        lossSaid_ = !saidAny_ || now - lastSaid_ >= quietInterval;
        if (lossSaid_) {
            log_ << "Pellmoor audio: the sound output went away; the game goes on silent and listens for it again"
                 << std::endl;
            lastSaid_ = now;
            saidAny_ = true;
        }
        // Last: letting go of an output may wait on a server that hangs.
        device_.reset();
        return;
    }
    if (tried_ && now - lastTry_ < retryInterval) return;
    const bool first = !tried_;
    tried_ = true;
    lastTry_ = now;
    std::unique_ptr<Device> opened = open_();
    if (!opened) {
        if (first) log_ << "Pellmoor audio unavailable: no sound output device" << std::endl;
        state_ = State::none;
        return;
    }
    device_ = std::move(opened);
    state_ = State::playing;
    if (everOpened_ && lossSaid_) log_ << "Pellmoor audio: the sound output is back" << std::endl;
    if (!everOpened_ && !first) log_ << "Pellmoor audio: found a sound output; the game's sound plays" << std::endl;
    everOpened_ = true;
}

}  // namespace pellmoor
