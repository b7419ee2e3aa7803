/*
 * Checks that a player built on another thread stays null to the caller until its build function
 * has returned, and that asking again yields the same object.
 */
#include "audio/BackgroundAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "audio/SoundFiles.h"
#include "support/TempDir.h"

namespace pellmoor {
namespace {

// The window's thread goes on while the sound is built; the sound is handed over once ready.
TEST(BackgroundAudio, IsHandedOverOnceBuiltWithoutHoldingTheCallerBack) {
    TempDir scratch;
    const auto bundle = scratch.path() / "Pellmoor_Pellmoor.bundle";
    testing::writeToneBundle(bundle);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    BackgroundAudio audio;
    audio.start([bundle, released] {
        // Held here until go is set, the build cannot finish early, so the null check below does
        // not depend on timing.
        released.wait();
        auto built = std::make_unique<PellmoorAudio>(AudioOutput::openOffline(), bundle, [] { return 0.0; });
        built->startAmbience();
        return built;
    });
    EXPECT_EQ(audio.get(), nullptr) << "handed over before it was built";
    go.set_value();
    PellmoorAudio* ready = nullptr;
    // The deadline makes a build that never arrives fail the test instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(ready = audio.get()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->airPlayer().playing());
    EXPECT_EQ(audio.get(), ready);
}

}  // namespace
}  // namespace pellmoor
