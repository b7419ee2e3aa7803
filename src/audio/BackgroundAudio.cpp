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

void BackgroundAudio::close() {
    if (pending_.valid()) pending_.wait();
    get();
    audio_.reset();
}

}  // namespace pellmoor
