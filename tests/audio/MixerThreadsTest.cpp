// The mixer as the game uses it, from three threads at once: the output's pull, the decoder
// pushing, and the game adding and dropping players. The pull must never wait while a ring is
// made or freed, and never allocate itself. Run under ThreadSanitizer too (scripts/test-tsan.sh).
#include <malloc.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "audio/Mixer.h"

namespace pellmoor {
namespace {

constexpr size_t ringBytes = Mixer::aheadFrames * 2 * sizeof(float);

// Set while the test runs: the mixer whose pulls are counted and the thread that pulls.
std::atomic<bool> armed = false;
std::atomic<uint64_t> pulls = 0;
thread_local bool pulling = false;
std::atomic<int> pullAllocations = 0;
std::atomic<int> pullsHeldUp = 0;
std::atomic<int> ringsProbed = 0;

// Called as a ring-sized block is allocated or freed on the game's thread: the pull thread
// must get through a couple of pulls meanwhile, which it cannot if the block is made or freed
// under the lock the pull takes.
void probeWhileRingChanges() {
    if (!armed || pulling) return;
    ++ringsProbed;
    const uint64_t from = pulls.load();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pulls.load() < from + 2) {
        if (std::chrono::steady_clock::now() > until) {
            ++pullsHeldUp;
            return;
        }
        std::this_thread::yield();
    }
}

void* allocate(size_t bytes) {
    if (pulling && armed) ++pullAllocations;
    if (bytes >= ringBytes) probeWhileRingChanges();
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    throw std::bad_alloc();
}

void release(void* p) {
    if (p == nullptr) return;
    if (pulling && armed) ++pullAllocations;
    if (malloc_usable_size(p) >= ringBytes) probeWhileRingChanges();
    std::free(p);
}

}  // namespace
}  // namespace pellmoor

void* operator new(size_t bytes) { return pellmoor::allocate(bytes); }
void* operator new[](size_t bytes) { return pellmoor::allocate(bytes); }
void operator delete(void* p) noexcept { pellmoor::release(p); }
void operator delete[](void* p) noexcept { pellmoor::release(p); }
void operator delete(void* p, size_t) noexcept { pellmoor::release(p); }
void operator delete[](void* p, size_t) noexcept { pellmoor::release(p); }

namespace pellmoor {
namespace {

TEST(MixerThreads, PlayersComeAndGoWhileThePullNeverWaitsOrAllocates) {
    Mixer mixer;
    Mixer::Voice& bed = mixer.add(Mixer::rate, true);
    mixer.setWanted(bed, true);
    std::atomic<bool> done = false;

    std::thread pull([&] {
        std::array<float, 2 * 256> block{};
        pulling = true;
        while (!done) {
            mixer.mix(block);
            ++pulls;
        }
        pulling = false;
    });
    // The decoder keeps the bed's ring topped up with a steady level.
    std::thread decoder([&] {
        const std::vector<float> piece(2 * 1024, 0.25f);
        while (!done) {
            if (mixer.room(bed) >= 1024) mixer.push(bed, piece, false);
            std::this_thread::yield();
        }
    });

    armed = true;
    const std::vector<float> piece(2 * 512, 0.5f);
    for (int round = 0; round < 40; ++round) {
        Mixer::Voice& shot = mixer.add(Mixer::rate, false);
        mixer.push(shot, piece, round % 2 == 0);
        mixer.setWanted(shot, true);
        mixer.setGain(shot, 0.5f);
        mixer.restart(shot);
        mixer.takeRestart(shot);
        mixer.remove(shot);
    }
    armed = false;
    done = true;
    pull.join();
    decoder.join();

    EXPECT_EQ(ringsProbed.load(), 80) << "each ring should have been made and freed once";
    EXPECT_EQ(pullsHeldUp.load(), 0) << "the pull waited while a ring was made or freed";
    EXPECT_EQ(pullAllocations.load(), 0) << "the pull allocated or freed memory";
    EXPECT_GT(mixer.heardFrame(bed), 0);
}

}  // namespace
}  // namespace pellmoor
