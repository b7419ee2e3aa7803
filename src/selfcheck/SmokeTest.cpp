/*
 * Runs the game's self-check as groups of computed checks that runSmokeTest calls in a fixed
 * order. A check that fails throws CheckFailed, which unwinds to runSmokeTest; that writes the
 * group and the condition to the error stream and returns false. Most groups build their own
 * state, but navigationAndTerrain and audioAndSeasons share one World and one Exploration, so the
 * second relies on what the first leaves untouched. Key labels, audio loading and water loudness
 * come in through the SmokeTestPlatform callbacks.
 */
#include "selfcheck/SmokeTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "preview/Preview.h"
#include "preview/PreviewScene.h"
#include "scene/Scene.h"
#include "text/ControlsSheet.h"
#include "text/Language.h"
#include "view/Camera.h"
#include "view/Exploration.h"

namespace pellmoor {
namespace {

// Thrown by a failed check; ends the run and says which check it was.
struct CheckFailed {
    const char* condition;
    int line;
};

// The condition's own text names the check in the report, and its line tells apart two
// checks that read alike.
// Variadic so that a condition may hold braces with commas.
#define SMOKE_CHECK(...) ((__VA_ARGS__) ? void() : throw CheckFailed{#__VA_ARGS__, __LINE__})

constexpr Cell start{4, 9};

World startingWorld() { return World{}; }

Exploration freshExploration() {
    Exploration e;
    e.update(start);
    return e;
}

Camera testCamera() { return Camera{Camera::project({4, 9}, 0), PellmoorViewport::standard()}; }

Scene blankScene() { return Scene({1, 1, 1}, PellmoorViewport::standard()); }

// Steps along x plus steps along y: from {18, 8} to {8, 1} it is 10 + 7 = 17. A reach measured
// with it is a diamond, not a square.
int64_t manhattan(Cell a, Cell b) { return std::llabs(a.x - b.x) + std::llabs(a.y - b.y); }

// Group A: the four objects, their reach, hit-testing, approach routes and actions.
void worldInteractions() {
    World w = startingWorld();
    SMOKE_CHECK(w.nearbyInteraction() == WorldInteraction::hearth);
    SMOKE_CHECK(isInReach(WorldInteraction::hearth, start));
    SMOKE_CHECK(!isInReach(WorldInteraction::portal, start));

    const Exploration e = freshExploration();
    const Camera c = testCamera();
    for (WorldInteraction object : allInteractions) {
        const Cell cell = cellOf(object);
        const float2 p = c.screen(cell);
        // Nothing can be hit outside the cells handed in as visible: the same point misses with an
        // empty list and finds the object once its cell is listed.
        SMOKE_CHECK(!c.interaction(p, {}));
        SMOKE_CHECK(c.interaction(p, {cell}) == object);
        if (isInReach(object, start)) continue;
        const std::vector<float2> way = e.approach(object, start);
        SMOKE_CHECK(!way.empty());
        for (float2 point : way) {
            const Cell step(point);
            SMOKE_CHECK(inValley(step) && World::walkable(step));
        }
        SMOKE_CHECK(isInReach(object, Cell(way.back())));
    }

    w.position = {7, 4};
    SMOKE_CHECK(w.nearbyInteraction() == WorldInteraction::sluice);
    SMOKE_CHECK(isInReach(WorldInteraction::sluice, w.player()));
    // The first call opens the sluice and the second is refused, leaving the recorded minute at
    // 6720. The checks below count from it: the inlet is dry at once and wet by 6731, while the
    // centre is still dry then and wet by 6765.
    SMOKE_CHECK(w.openSluice());
    SMOKE_CHECK(isInReach(WorldInteraction::sluice, w.player()));
    SMOKE_CHECK(!w.openSluice());
    SMOKE_CHECK(w.sluiceOpenedAt == 6720);

    w.position = {8, 11};
    SMOKE_CHECK(isInReach(WorldInteraction::pear, w.player()));
    SMOKE_CHECK(w.sluiceOpenedAt.has_value());
    SMOKE_CHECK(!w.pearsRipe());
    SMOKE_CHECK(w.interact(WorldInteraction::pear) == PellmoorLine::oldPear);
    SMOKE_CHECK(World::orchardBasin(World::basinInlet));
    SMOKE_CHECK(!w.lakeHasWater(World::basinInlet));
    w.minute = 6731;
    SMOKE_CHECK(w.lakeHasWater(World::basinInlet));
    SMOKE_CHECK(World::orchardBasin(World::basinCentre));
    SMOKE_CHECK(!w.lakeHasWater(World::basinCentre));
    w.minute = 6765;
    SMOKE_CHECK(w.lakeHasWater(World::basinCentre));
    SMOKE_CHECK(!w.pearsRipe());
    // Pins the edge of ripening: 6779 is 59 minutes after the opening and still too early, 6780 is
    // 60 and enough. The same interaction answers with a different line on each side.
    w.minute = 6779;
    SMOKE_CHECK(!w.pearsRipe());
    SMOKE_CHECK(w.interact(WorldInteraction::pear) == PellmoorLine::oldPear);
    w.minute = 6780;
    SMOKE_CHECK(w.pearsRipe());
    SMOKE_CHECK(isInReach(WorldInteraction::pear, w.player()));
    SMOKE_CHECK(w.interact(WorldInteraction::pear) == PellmoorLine::ripePear);
}

// Group B: key names read from three keyboard layouts.
void physicalKeyHints(const SmokeTestPlatform& platform) {
    struct Row {
        std::string_view layout;
        ShortcutLabels labels;
    };
    // The two Ukrainian rows differ in one movement letter, І against И, so labels that ignored
    // the variant in brackets would fail one of them.
    const std::array<Row, 3> rows{{
        {"us", {"WASD", "E", "T", "N"}},
        {"ua(winkeys)", {"ЦФІВ", "У", "Е", "Т"}},
        {"ua(macOS)", {"ЦФИВ", "У", "Е", "Т"}},
    }};
    for (const Row& row : rows) {
        const std::optional<ShortcutLabels> labels = platform.keyLabels(row.layout);
        SMOKE_CHECK(labels.has_value());
        SMOKE_CHECK(labels->movement == row.labels.movement);
        SMOKE_CHECK(labels->interaction == row.labels.interaction);
        SMOKE_CHECK(labels->waitHour == row.labels.waitHour);
        SMOKE_CHECK(labels->waitDay == row.labels.waitDay);
        for (PellmoorLanguage language : allLanguages) {
            SMOKE_CHECK(controls(language, *labels).find(labels->movement) != std::string::npos);
        }
    }
}

// The x positions of a hare's pixels, without its shadow, sorted.
std::vector<float> hareXs(GrowthStage stage, bool facingLeft, float sign) {
    Scene scene = blankScene();
    // The caller compares one facing with the negated other, a mirror about x = 0 in vertex
    // coordinates, so the hare has to stand at the column that lands there.
    scene.hare({180, 100}, stage, 19, 0, facingLeft);
    std::vector<float> xs;
    // The shadow takes the first six vertices, so the hare proper begins at index 6. Sorting comes
    // after the sign is applied because negation reverses the order.
    for (size_t i = 6; i < scene.vertices.size(); ++i) xs.push_back(sign * scene.vertices[i].position.x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Group C: hare movement, facing, mirroring, habitat, growth, births and the cap.
void hares() {
    World h = startingWorld();
    HarePopulation& population = h.hares;
    SMOKE_CHECK(population.animals.size() == 6);
    // Holds for birth days of -1 or earlier: 4 - (-1) = 5, while a hare born on day 0 gives 4 and
    // fails.
    for (const Hare& hare : population.animals) SMOKE_CHECK(4 - hare.bornOn >= 5);

    std::vector<float2> initial;
    for (const Hare& hare : population.animals) initial.push_back(hare.position);
    bool sawLeft = false, sawRight = false;
    for (int i = 0; i < 80; ++i) {
        const std::vector<Hare> before = population.animals;
        population.update(0.05f, start);
        SMOKE_CHECK(population.animals.size() == before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            const Hare& now = population.animals[k];
            const float2 delta = now.position - before[k].position;
            if (delta.x == 0 && delta.y == 0) {
                SMOKE_CHECK(now.facingLeft == before[k].facingLeft);
                continue;
            }
            // A hare faces left when it gains more in y than in x: (0, 1) and (-1, 0) face left,
            // (1, 0) faces right, and equal gains count as right. One that stood still keeps its
            // facing.
            SMOKE_CHECK(now.facingLeft == (delta.y > delta.x));
            (now.facingLeft ? sawLeft : sawRight) = true;
        }
    }
    SMOKE_CHECK(sawLeft && sawRight);

    for (GrowthStage stage : allGrowthStages) {
        const std::vector<float> left = hareXs(stage, true, 1);
        const std::vector<float> right = hareXs(stage, false, -1);
        SMOKE_CHECK(!left.empty() && left.size() == right.size());
        for (size_t i = 0; i < left.size(); ++i) SMOKE_CHECK(std::fabs(left[i] - right[i]) <= 0.0001f);
    }

    bool moved = false;
    for (size_t k = 0; k < population.animals.size(); ++k) {
        const Hare& hare = population.animals[k];
        moved = moved || !(hare.position == initial[k]);
        SMOKE_CHECK(HarePopulation::habitat(Cell(hare.position)));
        SMOKE_CHECK(HarePopulation::habitat(hare.destination));
    }
    SMOKE_CHECK(moved);
    SMOKE_CHECK(population.animals.size() == 6);

    // At 1440 minutes to a day, 21120 falls on day 14 and 28320 on day 19, matching the last day
    // passed to each advance; 24000 falls between them, on day 16.
    h.minute = 21120;
    population.advance(13, 14);
    std::vector<Hare> newborns;
    for (const Hare& hare : population.animals) {
        if (hare.bornOn >= 13) newborns.push_back(hare);
    }
    SMOKE_CHECK(newborns.size() == 3);
    h.minute = 24000;
    for (const Hare& hare : newborns) SMOKE_CHECK(growthStage(hare.bornOn, dayNumber(h.minute)) == GrowthStage::juvenile);
    h.minute = 28320;
    population.advance(16, 19);
    for (const Hare& hare : newborns) SMOKE_CHECK(growthStage(hare.bornOn, 19) == GrowthStage::mature);

    // 161280 minutes are 112 days. The count has to land on exactly 12, so the check fails both
    // when births stop short and when they run past the cap.
    h.minute += 161280;
    population.advance(19, dayNumber(h.minute));
    SMOKE_CHECK(population.animals.size() == 12);
}

std::vector<float2> positions(const Scene& scene) {
    std::vector<float2> out;
    out.reserve(scene.vertices.size());
    for (const Vertex& v : scene.vertices) out.push_back(v.position);
    return out;
}

std::vector<Cell> conifersOfMap() {
    std::vector<Cell> cells;
    for (int64_t x = 0; x < valleySize; ++x) {
        for (int64_t y = 0; y < valleySize; ++y) {
            if (World::conifer({x, y})) cells.push_back({x, y});
        }
    }
    return cells;
}

// The reach is inclusive, and the centre cell itself counts if it bears the right kind.
size_t countKind(const std::vector<Cell>& cells, Cell around, int64_t reach, World::Conifer kind) {
    return std::count_if(cells.begin(), cells.end(), [&](Cell c) {
        return manhattan(c, around) <= reach && World::conifer(c) == kind;
    });
}

// Group D, first half: narration, navigation, picking, terrain and the groves.
void navigationAndTerrain(World& W, Exploration& X) {
    SMOKE_CHECK(seasonName(PellmoorLanguage::ukrainian, Season::autumn) == "Осінь");
    SMOKE_CHECK(text(PellmoorLine::arrival, PellmoorLanguage::english).find("orchard") != std::string::npos);
    SMOKE_CHECK(text(PellmoorLine::arrival, PellmoorLanguage::ukrainian).find("саду") != std::string::npos);

    // W still stands where a new world begins, and the sluice must refuse. The dry basin below and
    // the shut sluice that audioAndSeasons expects both depend on this.
    SMOKE_CHECK(!W.openSluice());

    const std::vector<float2> toSluice = X.route(start, {7, 4});
    SMOKE_CHECK(!toSluice.empty() && toSluice.back() == float2{7, 4});

    const Camera K = testCamera();
    const float2 sluiceSide = K.screen(Cell{7, 4});
    SMOKE_CHECK(K.pick(sluiceSide, X.visible) == Cell(7, 4));
    SMOKE_CHECK(K.pick(sluiceSide + float2{10, 0}, X.visible) == Cell(7, 4));

    const PellmoorViewport wide{{640, 360}};
    SMOKE_CHECK(wide.size == float2{640, 360});
    const Camera K2{K.center, wide};
    // Widening the viewport shows more of the valley instead of enlarging it: two cells stay the
    // same distance apart on screen.
    SMOKE_CHECK(K2.screen(Cell{7, 4}) - K2.screen(Cell{4, 9}) == K.screen(Cell{7, 4}) - K.screen(Cell{4, 9}));
    SMOKE_CHECK(K2.pick(K2.screen(Cell{7, 4}), X.visible) == Cell(7, 4));
    SMOKE_CHECK(wide.clip({640, 360}) == float2{1, -1});

    Scene pine = blankScene();
    pine.maturePine({180, 120}, false, 0);
    SMOKE_CHECK(!pine.vertices.empty());
    const auto [low, high] = std::minmax_element(
        pine.vertices.begin(), pine.vertices.end(),
        [](const Vertex& a, const Vertex& b) { return a.position.y < b.position.y; });
    // The span in vertex coordinates must be at least 100 / 102, about 0.98. Reading low and high
    // needs at least one vertex, which the check above ensures.
    SMOKE_CHECK((high->position.y - low->position.y) * 102 >= 100);

    const Cell basin = World::basinCentre, pond = World::pondCentre;
    // Cover and walkability depend on the cell alone, so the basin counts as deep water and stays
    // closed to walking even while lakeHasWater says it is dry.
    SMOKE_CHECK(World::cover(basin) == World::Cover::deepWater && !World::walkable(basin));
    SMOKE_CHECK(World::walkable({World::channelColumn, World::channelGate}));
    SMOKE_CHECK(World::cover(pond) == World::Cover::deepWater && !World::walkable(pond));

    const std::array neighbours = Cell{World::channelColumn, World::channelEnd}.neighbors();
    SMOKE_CHECK(std::find(neighbours.begin(), neighbours.end(), World::basinInlet) != neighbours.end());
    SMOKE_CHECK(!W.lakeHasWater(basin));
    // Each cell is compared with the next one down, so the loop stops one short of channelEnd. An
    // equal height fails too, as the channel must fall at every step.
    for (int64_t y = World::channelGate; y < World::channelEnd; ++y) {
        const Cell down{World::channelColumn, y + 1}, here{World::channelColumn, y};
        SMOKE_CHECK(World::elevation(centre(down)) < World::elevation(centre(here)));
    }

    const std::array<float2, 4> upper = K.corners({7, 5});
    const std::array<float2, 4> lower = K.corners({8, 6});
    SMOKE_CHECK(upper[2] == lower[0]);
    const std::array<Cell, 1> single{Cell{7, 5}};
    SMOKE_CHECK(K.pick(K.screen(Cell{7, 5}), single) == Cell(7, 5));
    SMOKE_CHECK(World::cover({11, 11}) == World::Cover::marsh);

    const std::vector<Cell> conifers = conifersOfMap();
    SMOKE_CHECK(std::any_of(conifers.begin(), conifers.end(), [](Cell c) { return World::conifer(c) == World::Conifer::pine; }));
    SMOKE_CHECK(std::any_of(conifers.begin(), conifers.end(), [](Cell c) { return World::conifer(c) == World::Conifer::spruce; }));
    for (Cell c : conifers) SMOKE_CHECK(World::walkable(c));
    SMOKE_CHECK(!World::walkable({8, 12}));

    // A separate Exploration keeps this trip out of X, in which audioAndSeasons needs {43, 43} to
    // be still unseen.
    Exploration Y;
    const Cell grove{18, 8};
    Y.update(grove);
    const auto spruce = std::find_if(conifers.begin(), conifers.end(), [&](Cell c) {
        return c != grove && manhattan(c, grove) <= 4 && World::conifer(c) == World::Conifer::spruce;
    });
    SMOKE_CHECK(spruce != conifers.end());
    const std::vector<float2> toSpruce = Y.route(grove, *spruce);
    SMOKE_CHECK(!toSpruce.empty() && Cell(toSpruce.back()) == *spruce);
    for (Cell c : conifers) SMOKE_CHECK(World::cover(c) == World::Cover::ground && !World::trail(c));

    SMOKE_CHECK(countKind(conifers, {8, 1}, 3, World::Conifer::pine) >= 3);
    SMOKE_CHECK(countKind(conifers, grove, 4, World::Conifer::spruce) >= 3);

    // The straight way runs through {4, 10}, which is barred. A way round such as {5, 9}, {4, 9},
    // {3, 9}, {3, 10} has four points, the cell set out from not counted.
    const std::vector<float2> aroundHearth = X.route({5, 10}, {3, 10});
    SMOKE_CHECK(aroundHearth.size() == 4);
    for (float2 p : aroundHearth) SMOKE_CHECK(Cell(p) != Cell(4, 10));
}

// Group D, second half: audio, proximity, fruit through winter and the chunk reload.
bool audioAndSeasons(const SmokeTestPlatform& platform, World& W, Exploration& X, std::ostream& err) {
    if (const std::optional<std::string> failure = platform.loadAudio()) {
        err << *failure << '\n';
        return false;
    }

    // Both gains are read with the sluice shut and the clock untouched, so position alone makes
    // the difference.
    W.position = {7, 4};
    const float nearWater = platform.waterGain(W);
    W.position = {4, 9};
    const float atStart = platform.waterGain(W);
    SMOKE_CHECK(!W.sluiceOpenedAt && nearWater > atStart);
    W.position = {7, 4};
    SMOKE_CHECK(W.openSluice());

    struct Step {
        int64_t minute, fromDay, throughDay;
    };
    // The pears ripen at 6780 when the sluice opens at 6720. The later steps are the first minutes
    // of days 5, 6 and 7, where they must stay ripe. Each advance takes up at the day the last one
    // reached.
    for (Step s : {Step{6780, 4, 4}, Step{7200, 4, 5}, Step{8640, 5, 6}, Step{10080, 6, 7}}) {
        W.minute = s.minute;
        W.hares.advance(s.fromDay, s.throughDay);
        SMOKE_CHECK(W.pearsRipe());
    }
    const Scene winter(W, 0, testCamera(), X.visible, 0, 1, false);
    SMOKE_CHECK(!winter.vertices.empty());

    const Cell far{43, 43};
    auto contains = [](const std::vector<Cell>& cells, Cell c) {
        return std::find(cells.begin(), cells.end(), c) != cells.end();
    };
    // Must hold before the update, or finding the cell seen afterwards would prove nothing. Moving
    // away and back swaps the visible cells, while what was seen stays seen.
    SMOKE_CHECK(!X.seen.contains(far));
    X.update(far);
    SMOKE_CHECK(X.seen.contains(start) && contains(X.visible, far) && !contains(X.visible, start));
    X.update(start);
    SMOKE_CHECK(contains(X.visible, start) && X.seen.contains(far));
    return true;
}

// Group D, the previews: playback, crowns in the breeze, stages and the scale study.
void previews() {
    ArtPreview study;
    const std::vector<float2> first = positions(previewScene(study));

    // Both runs work on copies of study, so the stopped one keeps frame 47 through an update of 1
    // while the other reaches frame 12.
    ArtPreview paused = study;
    paused.frame = 47;
    paused.playing = false;
    paused.update(1);
    SMOKE_CHECK(paused.frame == 47);

    ArtPreview playing = study;
    playing.update(1);
    SMOKE_CHECK(playing.frame == 12);
    const std::vector<float2> later = positions(previewScene(playing));
    SMOKE_CHECK(later.size() == first.size() && later != first);
    for (int64_t step = 0; step < ArtPreview::loopLength; ++step) {
        SMOKE_CHECK(breezeShift(0, step, false) == 0);
        SMOKE_CHECK(breezeShift(0, step, true) == 0);
    }

    std::array<std::vector<float2>, 3> stages;
    for (size_t i = 0; i < allGrowthStages.size(); ++i) {
        ArtPreview staged;
        staged.stage = allGrowthStages[i];
        stages[i] = positions(previewScene(staged));
    }
    SMOKE_CHECK(stages[0] != stages[1] && stages[1] != stages[2]);
    SMOKE_CHECK(next(GrowthStage::mature, 1) == GrowthStage::young);
    SMOKE_CHECK(next(GrowthStage::young, -1) == GrowthStage::mature);

    ScalePreview scale;
    for (int i = 0; i < 60; ++i) scale.move({1, 0}, 1.0f / 60);
    SMOKE_CHECK(scale.player.x > 133 && !ScalePreview::hitsTrunk(scale.player) && scale.facing == 1);
    scale.move({-1, 0}, 1.0f / 60);
    SMOKE_CHECK(scale.facing == -1);
    scale.move({0, 0}, 1.0f / 60);
    SMOKE_CHECK(scale.facing == -1 && scale.stride == 0);
    // Shows that hitsTrunk can answer yes, so its no for the player above carries weight.
    SMOKE_CHECK(ScalePreview::hitsTrunk(ScalePreview::pine));
    SMOKE_CHECK(!scaleStudyScene(scale, PreviewLighting::daylight, 0).vertices.empty());
}

}  // namespace

bool runSmokeTest(const SmokeTestPlatform& platform, std::ostream& out, std::ostream& err) {
    // Prints the report's lines [first, last) at once.
    auto report = [&out](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) out << smokeTestReport[i] << '\n';
        // Flushed at once so that the groups passed so far are on record even if a later one ends
        // the program.
        out << std::flush;
    };
    // The group under way, for the report of a failed check.
    std::string_view group = "world interactions";
    try {
        worldInteractions();
        report(0, 1);
        group = "physical key hints";
        physicalKeyHints(platform);
        report(1, 2);
        group = "hares";
        hares();
        report(2, 3);

        World W = startingWorld();
        Exploration X = freshExploration();
        group = "navigation and terrain";
        navigationAndTerrain(W, X);
        group = "seasons and sound";
        if (!audioAndSeasons(platform, W, X, err)) return false;
        group = "previews";
        previews();
        // The last four lines wait for the previews, because some of them report preview checks
        // and stand before the line on navigation and audio.
        report(3, smokeTestReport.size());
        return true;
    } catch (const CheckFailed& failed) {
        // Reached by failed checks alone; any other exception passes on to the caller. The group
        // name is set before each call, so it still names the one that threw.
        err << "Self-check failed in the " << group << ": " << failed.condition << " (line " << failed.line
            << ")\n";
        return false;
    }
}

}  // namespace pellmoor
