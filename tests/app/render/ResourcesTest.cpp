/*
 * Checks how the resource bundle is located and how files are read from it. The search tests build
 * small directory trees under a temporary root and compare the path found with the candidate that
 * should win. The reading test uses the real bundle instead, so it depends on where the test
 * program was built.
 */
#include "platform/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace pellmoor {
namespace {

// Three places that may hold the bundle: the override directory, the executable's directory
// and <executable dir>/../share/pellmoor.
TEST(FindBundle, TakesTheFirstCandidateThatHoldsIt) {
    // The first three flags say where a bundle exists; overrideSet says whether the search is told
    // about the override directory at all.
    struct Case {
        const char* name;
        bool inOverride, nextToExecutable, inShare, overrideSet;
        const char* expected;  // "override", "bin", "share" or "" for none
    };
    const Case cases[] = {
        {"override first", true, true, true, true, "override"},
        {"override without bundle falls through", false, true, true, true, "bin"},
        {"unset override is skipped", true, true, true, false, "bin"},
        {"share last", false, false, true, true, "share"},
        {"nowhere", false, false, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps one case's bundles out of the next.
        TempDir root;
        const auto overrideDir = root / "override";
        const auto bin = root / "prefix" / "bin";
        const auto share = root / "prefix" / "share" / "pellmoor";
        // All three directories exist in every case, so only the bundle inside them decides the
        // result.
        for (const auto& dir : {overrideDir, bin, share}) std::filesystem::create_directories(dir);
        if (c.inOverride) std::filesystem::create_directory(overrideDir / bundleName);
        if (c.nextToExecutable) std::filesystem::create_directory(bin / bundleName);
        if (c.inShare) std::filesystem::create_directory(share / bundleName);

        const auto found = findBundle(c.overrideSet ? overrideDir.c_str() : nullptr, bin);
        const std::string expected = c.expected;
        if (expected.empty()) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        // Leaves the test when nothing was found, before the empty result could be dereferenced
        // below.
        ASSERT_TRUE(found.has_value());
        const auto want = expected == "override" ? overrideDir : expected == "bin" ? bin : share;
        // Compares the directories themselves rather than their spelling, so a path that goes
        // through bin/.. still matches.
        EXPECT_TRUE(std::filesystem::equivalent(*found, want / bundleName)) << *found;
    }
}

// The root serves as the override directory here and the other candidates hold nothing, so a
// search that only asked whether the name exists would return the file.
TEST(FindBundle, APlainFileOfThatNameIsNoBundle) {
    TempDir root;
    std::ofstream(root / std::string(bundleName)) << "not a directory";
    std::filesystem::create_directory(root / "bin");
    EXPECT_FALSE(findBundle(root.path().c_str(), root / "bin").has_value());
}

// The test program sits next to the bundle the build assembles.
TEST(ReadResource, ReadsFromTheBundleAndNamesAMissingFile) {
    EXPECT_THAT(readResource("Shaders.glsl"), ::testing::HasSubstr("scene_vertex"));
    try {
        readResource("NoSuchResource.txt");
        ADD_FAILURE() << "a missing resource was read";
    } catch (const std::runtime_error& error) {
        // The message must carry both the requested name and the system's reason.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("NoSuchResource.txt"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("No such file"));
    }
}

}  // namespace
}  // namespace pellmoor
