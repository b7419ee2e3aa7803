#include "world/World.h"

#include <algorithm>
#include <limits>

namespace pellmoor {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// A hill: full height at its centre, falling smoothly to nothing at its radius.
float hill(float2 at, float2 center, float radius) {
    return clamp01(1.0f - length(at - center) / radius);
}

// The integer difference v - origin as a float. Where the integer difference would overflow,
// the cell is so far off that the float difference serves just as well.
float offset(int64_t v, int64_t origin) {
    int64_t d = 0;
    if (__builtin_sub_overflow(v, origin, &d))
        return static_cast<float>(v) - static_cast<float>(origin);
    return static_cast<float>(d);
}

float square(float v) { return v * v; }

float noise(Cell c) { return static_cast<float>(cellHash(c) % 7) * 0.022f; }

// The orchard basin's ellipse around its centre, roughened by the cell noise.
float basinValue(Cell c) {
    const Cell at = World::basinCentre;
    return square(offset(c.y, at.y) * 0.25f) + square(offset(c.x, at.x) / 4.5f) + noise(c);
}

// The lake that always holds water, around (30, 24).
float lakeValue(Cell c) {
    return square(offset(c.y, 24) / 6.0f) + square(offset(c.x, 30) / 8.5f) + noise(c);
}

// The trail's centre row for a column.
int64_t trailRow(int64_t x) { return 14 + x / 3 + (x / 8) % 3; }

bool onTrailBand(Cell c) { return manhattanDistance(c, Cell{c.x, trailRow(c.x)}) <= 1; }

bool orchardCorner(Cell c) { return c.x < 15 && c.y < 15; }

World::Conifer other(World::Conifer kind) {
    return kind == World::Conifer::pine ? World::Conifer::spruce : World::Conifer::pine;
}

int64_t squaredDistance(Cell a, Cell b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

int64_t hourOfDay(int64_t minute) {
    return minute / minutesPerHour - (minute / minutesPerDay) * hoursPerDay;
}
int64_t minuteOfHour(int64_t minute) { return minute % minutesPerHour; }
int64_t dayNumber(int64_t minute) { return minute / minutesPerDay; }
int64_t dayOfSeason(int64_t minute) {
    return minute / minutesPerDay - (minute / minutesPerSeason) * daysPerSeason + 1;
}
// The calendar's origin is the first minute of autumn, so the season index is shifted by two.
// Minutes are never negative; should one be, the index still stays within the four seasons.
Season seasonAt(int64_t minute) {
    const int64_t index = (minute / minutesPerSeason + 2) % 4;
    return allSeasons[static_cast<size_t>(index < 0 ? index + 4 : index)];
}
int64_t yearAt(int64_t minute) { return (minute / minutesPerSeason + 2) / 4 + 1; }

const std::array<World::Grove, 7> World::groves{{
    {Cell{8, 1}, 4, Conifer::pine},
    {Cell{18, 8}, 7, Conifer::spruce},
    {Cell{7, 24}, 7, Conifer::pine},
    {Cell{22, 16}, 5, Conifer::pine},
    {Cell{35, 13}, 8, Conifer::pine},
    {Cell{21, 34}, 8, Conifer::spruce},
    {Cell{39, 37}, 8, Conifer::spruce},
}};

float World::elevation(float2 at) {
    const float a = hill(at, {10, 37}, 9);
    const float b = hill(at, {41, 40}, 10);
    const float c = hill(at, {39, 9}, 10);
    const float u = clamp01((19.0f - at.x) / 5.0f);
    const float w = clamp01((13.5f - at.y) / 11.0f);
    return (2.5f * smooth(b) + (3.1f * smooth(c) + 4.0f * smooth(u) * smooth(w))) +
           2.8f * smooth(a);
}

World::Cover World::cover(Cell c) {
    if (pond(c)) return Cover::deepWater;
    if (c == gateInlet) return Cover::shallowWater;
    const float basin = basinValue(c);
    const float lake = lakeValue(c);
    const float v = lake < basin ? lake : basin;
    if (v < 0.54f) return Cover::deepWater;
    if (v < 0.91f) return Cover::shallowWater;
    if (v < 1.3f) return Cover::marsh;
    if (v < 1.63f) return Cover::shore;
    return Cover::ground;
}

bool World::walkable(Cell c) {
    if (!inValley(c) || c == cellOf(WorldInteraction::hearth) ||
        c == cellOf(WorldInteraction::portal))
        return false;
    const Cover kind = cover(c);
    if (kind == Cover::shallowWater || kind == Cover::deepWater) return false;
    return std::find(pearTrees.begin(), pearTrees.end(), c) == pearTrees.end();
}

bool World::trail(Cell c) { return !orchardCorner(c) && onTrailBand(c); }

bool World::orchardBasin(Cell c) { return basinValue(c) < 0.91f; }

std::optional<World::Conifer> World::conifer(Cell c) {
    if (!inValley(c)) return std::nullopt;
    if (c.x < 15 && c.y >= 3 && c.y <= 14) return std::nullopt;  // the orchard corner
    // Above the orchard only the first grove's trees stand, and no trail runs there.
    const bool aboveOrchard = c.x < 15 && c.y <= 2;
    if (aboveOrchard && (c.x < 5 || c.x > 12)) return std::nullopt;
    if (!aboveOrchard && onTrailBand(c)) return std::nullopt;
    if (cover(c) != Cover::ground) return std::nullopt;

    const auto h = static_cast<uint64_t>(cellHash(c));
    for (const Grove& grove : groves) {
        const int64_t d2 = squaredDistance(c, grove.center);
        if (d2 > grove.radius * grove.radius) continue;
        const bool inner = 3 * d2 < grove.radius * grove.radius;
        const bool stands = inner ? h % 9 <= 3 : h % 14 <= 2;
        if (!stands) return std::nullopt;
        return (h / 31) % 8 == 0 ? other(grove.dominant) : grove.dominant;
    }
    if (aboveOrchard || h % 43 != 0) return std::nullopt;
    return (h / 31) % 4 == 0 ? Conifer::spruce : Conifer::pine;
}

Cell World::player() const { return Cell(position); }

Season World::season() const { return seasonAt(minute); }

bool World::openSluice() {
    if (manhattanDistance(player(), cellOf(WorldInteraction::sluice)) >= 2) return false;
    if (sluiceOpenedAt) return false;
    sluiceOpenedAt = minute;
    return true;
}

std::optional<int64_t> World::minutesSinceOpening() const {
    if (!sluiceOpenedAt) return std::nullopt;
    int64_t e = 0;
    if (__builtin_sub_overflow(minute, *sluiceOpenedAt, &e))
        return minute < *sluiceOpenedAt ? std::numeric_limits<int64_t>::min()
                                        : std::numeric_limits<int64_t>::max();
    return e;
}

std::optional<int64_t> World::channelFront() const {
    const auto e = minutesSinceOpening();
    if (!e) return std::nullopt;
    // The front leaves the gate at once and runs one row a minute to the basin.
    return std::min<int64_t>(*e, channelEnd - channelGate) + channelGate;
}

bool World::lakeRevived() const {
    const auto e = minutesSinceOpening();
    return e && *e >= lakeRevivedAfter;
}

bool World::pearsRipe() const {
    const auto e = minutesSinceOpening();
    return e && *e >= pearsRipeAfter;
}

bool World::lakeHasWater(Cell c) const {
    const auto e = minutesSinceOpening();
    if (!e || !orchardBasin(c)) return false;
    // The water enters at the basin's inlet after 11 minutes and spreads a step every 3.
    return lakeRevived() || *e >= 3 * manhattanDistance(c, basinInlet) + 11;
}

bool World::channelHasWater(Cell c) const {
    const auto front = channelFront();
    if (!front || !channel(c)) return false;
    return c.y <= *front;
}

std::optional<WorldInteraction> World::nearbyInteraction() const {
    std::array<WorldInteraction, allInteractions.size()> objects{};
    std::array<Cell, allInteractions.size()> cells{};
    size_t count = 0;
    for (WorldInteraction object : allInteractions) {
        if (!isInReach(object, player())) continue;
        objects[count] = object;
        cells[count] = cellOf(object);
        ++count;
    }
    const auto nearest = nearestCell(position, std::span(cells.data(), count));
    if (!nearest) return std::nullopt;
    return objects[*nearest];
}

std::optional<PellmoorLine> World::interact(WorldInteraction with) {
    if (!isInReach(with, player())) return std::nullopt;
    switch (with) {
        case WorldInteraction::sluice:
            return openSluice() ? PellmoorLine::sluiceOpened : PellmoorLine::sluiceAlreadyOpen;
        case WorldInteraction::hearth:
            return PellmoorLine::hearthWarmth;
        case WorldInteraction::portal:
            return PellmoorLine::silentPortal;
        case WorldInteraction::pear: {
            return pearsRipe() ? PellmoorLine::ripePear : PellmoorLine::oldPear;
        }
    }
    return std::nullopt;
}

}  // namespace pellmoor
