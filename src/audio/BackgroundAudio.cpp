#include "audio/BackgroundAudio.h"

#include <chrono>
#include <utility>

namespace pellmoor {

void BackgroundAudio::start(Build build) { pending_ = std::async(std::launch::async, std::move(build)); }

PellmoorAudio* BackgroundAudio::get() {
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        audio_ = pending_.get();
    return audio_.get();
}

bool BackgroundAudio::close(std::chrono::milliseconds within) {
    if (pending_.valid()) pending_.wait();
    get();
    if (audio_) audio_->audioOutput().close(within);
    audio_.reset();
    // A build that failed let its output go itself, and may have left its thread too.
    return !AudioOutput::threadLeftBehind();
}

}  // namespace pellmoor
