// pellmoor-fuzz: a long run of the controller fuzzer, `--events N --seed S`.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "ControllerFuzz.h"

namespace {

constexpr std::string_view usage = "usage: pellmoor-fuzz [--events N] [--seed S]\n";

// Reads a whole number from `least` to `most` into `into`; false when the text is not one.
bool parse(std::string_view text, unsigned long long least, unsigned long long most, unsigned long long& into) {
    // strtoull would also take leading spaces and a sign, and would turn -1 into a huge number, so
    // anything but digits is refused first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would be
    // mistaken for a new one.
    errno = 0;
    // strtoull needs a terminating zero, which a string_view does not promise.
    const std::string digits(text);
    into = std::strtoull(digits.c_str(), nullptr, 10);
    return errno == 0 && into >= least && into <= most;
}

}  // namespace

// Exits with 0 when every rule held, 1 when one broke and 2 for a bad command line. When an option
// is repeated, the last value counts.
int main(int argc, char** argv) {
    unsigned long long events = 1000000, seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "-h" || option == "--help") {
            std::fputs(usage.data(), stdout);
            return 0;
        }
        const bool isEvents = option == "--events";
        if (!isEvents && option != "--seed") {
            std::fprintf(stderr, "pellmoor-fuzz: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
        // The fuzzer counts events in a signed 64-bit number.
        const unsigned long long most = isEvents ? std::numeric_limits<int64_t>::max()
                                                 : std::numeric_limits<unsigned long long>::max();
        // The test for a last argument comes first, so argv is not read past its final option.
        // Zero is a valid seed, but at least one event must run.
        if (i + 1 == argc || !parse(argv[i + 1], isEvents ? 1 : 0, most, isEvents ? events : seed)) {
            std::fprintf(stderr, "pellmoor-fuzz: %s needs a whole number from %d to %llu\n", argv[i],
                         isEvents ? 1 : 0, most);
            return 2;
        }
        // Steps over the value just read, which would otherwise be taken for an option.
        ++i;
    }
    const auto start = std::chrono::steady_clock::now();
    const pellmoor::FuzzOutcome outcome =
        pellmoor::fuzzController(seed, static_cast<int64_t>(events));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome.failure) {
        std::fprintf(stderr, "pellmoor-fuzz: %s\n", outcome.failure->c_str());
        return 1;
    }
    std::printf("pellmoor-fuzz: %lld events from seed %llu, every rule held (%.1f s)\n",
                static_cast<long long>(outcome.events), seed, seconds);
    return 0;
}
