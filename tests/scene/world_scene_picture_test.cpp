// The world scene's exact picture, pinned by a digest of every vertex bit. The scene build is
// tuned for speed; these golden values were taken from the plain build before any tuning, so a
// faster build that moves a single vertex, reorders primitives or rounds a colour differently
// fails here. A deliberate change to the art changes the digests too: check the picture, then
// take the new values from the failure message.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "view/Exploration.h"

namespace pellmoor {
namespace {

// FNV-1a over the bit patterns of each vertex's position and colour, in order.
uint64_t digest(const std::vector<Vertex>& vertices) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](float v) {
        uint32_t bits = std::bit_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i, bits >>= 8) {
            h ^= bits & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (const Vertex& v : vertices) {
        for (const float f : {v.position.x, v.position.y, v.color.x, v.color.y, v.color.z,
                              v.color.w}) {
            mix(f);
        }
    }
    return h;
}

// Every cell of the valley, back to front.
std::vector<Cell> wholeValley() {
    std::vector<Cell> cells;
    for (int64_t sum = 0; sum <= 2 * (valleySize - 1); ++sum) {
        for (int64_t y = 0; y < valleySize; ++y) {
            if (const int64_t x = sum - y; inValley({x, y})) cells.push_back({x, y});
        }
    }
    return cells;
}

struct Picture {
    std::string name;
    int64_t minute;
    float2 player;
    std::optional<int64_t> sluiceOpenedAt;
    bool movingHares;
    bool wholeValley;  // every cell in a viewport that holds the whole valley
    int64_t frame;
    size_t vertices;
    uint64_t digest;
};

Scene compose(const Picture& p) {
    World world;
    world.minute = p.minute;
    world.position = p.player;
    world.sluiceOpenedAt = p.sluiceOpenedAt;
    for (size_t i = 0; i < world.hares.animals.size(); ++i) {
        Hare& hare = world.hares.animals[i];
        hare.moving = p.movingHares;
        hare.facingLeft = i % 2 == 1;
    }
    std::vector<Cell> cells;
    PellmoorViewport viewport = PellmoorViewport::standard();
    float2 centre = p.player;
    if (p.wholeValley) {
        cells = wholeValley();
        viewport = {{2200, 1300}};
        centre = {23.5f, 23.5f};
    } else {
        Exploration exploration;
        exploration.update(world.player());
        cells = exploration.visible;
    }
    const Camera camera{Camera::project(centre, World::elevation(centre)), viewport};
    return Scene(world, p.frame, camera, cells, 0.4f, 3, p.movingHares);
}

TEST(WorldScenePicture, EveryVertexMatchesThePinnedPicture) {
    const Picture pictures[] = {
        // The game as it starts: autumn afternoon at (4, 9), hares of the first home in range.
        {"start", World::startMinute, World::startPosition, std::nullopt, false, false, 0, 11478,
         0x23095d5b0b79bec2},
        // The whole valley on a summer evening from the densest spruce grove, hares hopping.
        {"grove at dusk", 22 * minutesPerDay + 18 * minutesPerHour, {18, 8}, std::nullopt, true,
         true, 131, 484584, 0x3fc38bae489ca157},
        // A winter night beside the opened sluice: running channel, revived lake, glow, hares.
        {"winter night", 8 * minutesPerDay + 23 * minutesPerHour, {8, 4}, 7 * minutesPerDay, true,
         false, 517, 23964, 0xd4ba56292318c405},
        // The revived orchard in autumn: the pear trees bear fruit.
        {"orchard in fruit", 3 * minutesPerDay + 10 * minutesPerHour, {7, 11}, minutesPerDay, false,
         false, 29, 17352, 0x6690253b7196feaf},
    };
    for (const Picture& p : pictures) {
        const Scene scene = compose(p);
        EXPECT_EQ(scene.vertices.size(), p.vertices) << p.name;
        EXPECT_EQ(digest(scene.vertices), p.digest)
            << p.name << ": 0x" << std::hex << digest(scene.vertices);
    }
}

}  // namespace
}  // namespace pellmoor
