#include "world/Hares.h"

#include <algorithm>
#include <limits>

#include "world/World.h"

namespace pellmoor {

namespace {

// Any hare standing on the cell or heading for it.
bool occupied(const std::vector<Hare>& animals, Cell c) {
    return std::any_of(animals.begin(), animals.end(), [c](const Hare& hare) {
        return Cell(hare.position) == c || hare.destination == c;
    });
}

// A home's own cell first, then its neighbours: where a family settles and its young are born.
std::array<Cell, 5> nestCells(Cell home) {
    const auto around = home.neighbors();
    return {home, around[0], around[1], around[2], around[3]};
}

// The zero-based year of a day number, (day + 14) / 28, without overflowing near the top.
int64_t yearOfDay(int64_t day) {
    return day < 0 ? (day + 14) / 28 : day / 28 + (day % 28 + 14) / 28;
}

// Days from `bornOn` to `day`, saturating for ages no calendar reaches.
int64_t age(int64_t bornOn, int64_t day) {
    int64_t a = 0;
    if (__builtin_sub_overflow(day, bornOn, &a))
        return day < bornOn ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
    return a;
}

// Remainder in [0, m): the same as % for the non-negative sums the game produces, and a
// valid index for any value.
int64_t wrapIndex(int64_t hash, int64_t hops, int64_t slot, int64_t m) {
    const int64_t r = (hash % m + hops % m + (13 * (slot % m)) % m) % m;
    return r < 0 ? r + m : r;
}

int64_t familySize(const std::vector<Hare>& animals, Cell home) {
    return std::count_if(animals.begin(), animals.end(),
                         [home](const Hare& hare) { return hare.home == home; });
}

std::optional<Cell> freeNestCell(const std::vector<Hare>& animals, Cell home) {
    for (Cell c : nestCells(home))
        if (HarePopulation::habitat(c) && !occupied(animals, c)) return c;
    return std::nullopt;
}

// The first zero-based year whose spring begins on or after `day`: the least y with
// 28 y - 14 >= day, worked out without forming day + 14.
int64_t firstSpringFrom(int64_t day) {
    const int64_t whole = day / 28, rest = day % 28 + 14;
    return whole + (rest <= 0 ? 0 : rest <= 28 ? 1 : 2);
}

// The earliest year in which some home could get young, if any ever can while nobody moves:
// families only grow, nest cells only fill, and a family waits for its second adult.
std::optional<int64_t> nextFruitfulSpring(const std::vector<Hare>& animals) {
    std::optional<int64_t> earliest;
    for (Cell home : HarePopulation::homes) {
        const int64_t family = familySize(animals, home);
        if (family < 2 || family >= 4 || !freeNestCell(animals, home)) continue;
        // The family's second-oldest member makes the second adult.
        int64_t oldest = std::numeric_limits<int64_t>::max(), second = oldest;
        for (const Hare& hare : animals) {
            if (hare.home != home) continue;
            if (hare.bornOn < oldest) {
                second = oldest;
                oldest = hare.bornOn;
            } else if (hare.bornOn < second) {
                second = hare.bornOn;
            }
        }
        int64_t secondAdult = 0;
        if (__builtin_add_overflow(second, 5, &secondAdult))
            secondAdult = std::numeric_limits<int64_t>::max();
        const int64_t year = firstSpringFrom(secondAdult);
        if (!earliest || year < *earliest) earliest = year;
    }
    return earliest;
}

}  // namespace

GrowthStage next(GrowthStage stage, int64_t n) {
    // Reduce n first so the sum cannot overflow; equal to (raw + n + 3) % 3 on its domain.
    return allGrowthStages[(static_cast<int64_t>(stage) + n % 3 + 3) % 3];
}

GrowthStage growthStage(int64_t bornOn, int64_t day) {
    const int64_t a = age(bornOn, day);
    if (a < 2) return GrowthStage::young;
    if (a < 5) return GrowthStage::juvenile;
    return GrowthStage::mature;
}

HarePopulation::HarePopulation() {
    for (Cell home : homes) {
        int64_t k = 0;
        for (Cell c : nestCells(home)) {
            if (k == 2) break;
            if (!habitat(c)) continue;
            animals.push_back(Hare{.home = home,
                                   .bornOn = -6,
                                   .position = centre(c),
                                   .destination = c,
                                   .pause = static_cast<float>(k) * 0.6f});
            ++k;
        }
    }
}

bool HarePopulation::habitat(Cell c) {
    // (5, 8) holds a small wooden structure; (7, 3) is the sluice.
    return World::walkable(c) && World::cover(c) == World::Cover::ground && !World::trail(c) &&
           c != Cell{5, 8} && c != Cell{7, 3};
}

void HarePopulation::update(float seconds, Cell observer) {
    for (size_t i = 0; i < animals.size(); ++i) {
        Hare hare = animals[i];
        const int64_t d = manhattanDistance(Cell(hare.position), observer);
        if (d > 24) continue;  // far from the player the hares freeze
        const bool near = d < 4;

        const float2 delta = centre(hare.destination) - hare.position;
        const float dist = length(delta);
        if (dist > 0.001f) {
            const float speed = near ? 4.2f : 2.0f;
            hare.position += (std::min(speed * seconds, dist) / dist) * delta;
            // Screen x grows with x - y: a larger y than x step points left on screen.
            hare.facingLeft = delta.y > delta.x;
            hare.moving = true;
            animals[i] = hare;
            continue;
        }

        hare.position = centre(hare.destination);
        hare.moving = false;
        const float p = hare.pause - seconds;
        if (p > 0 && !near) {
            hare.pause = p;
            animals[i] = hare;
            continue;
        }

        // Next hop: a free habitat neighbour near home; a hare the player crowds only flees.
        std::array<Cell, 4> options{};
        int64_t m = 0;
        const int64_t here = manhattanDistance(hare.destination, observer);
        for (Cell n : hare.destination.neighbors()) {
            if (!habitat(n) || manhattanDistance(n, hare.home) > 5 || occupied(animals, n))
                continue;
            if (near && manhattanDistance(n, observer) <= here) continue;
            options[static_cast<size_t>(m++)] = n;
        }
        const auto slot = static_cast<int64_t>(i);
        if (m > 0) {
            const int64_t index = wrapIndex(cellHash(hare.destination), hare.hops, slot, m);
            hare.destination = options[static_cast<size_t>(index)];
            if (hare.hops < std::numeric_limits<int64_t>::max()) ++hare.hops;  // saturates, never wraps
        }
        hare.pause = static_cast<float>((hare.hops % 5 + slot % 5) % 5) * 0.3f + 0.8f;
        animals[i] = hare;
    }
}

void HarePopulation::advance(int64_t from, int64_t through) {
    if (from >= through) return;
    const int64_t first = yearOfDay(from), last = yearOfDay(through);
    int64_t year = first + 1;
    while (year <= last) {
        if (lastBreedingYear != year) {
            lastBreedingYear = year;
            breed(28 * year - 14);  // the first day of that year's spring
        }
        // Springs in which nothing can happen only mark their year as done; skip over them.
        const auto fruitful = nextFruitfulSpring(animals);
        if (!fruitful || *fruitful > last) {
            lastBreedingYear = last;
            return;
        }
        year = std::max(year + 1, *fruitful);
    }
}

void HarePopulation::breed(int64_t birthDay) {
    for (Cell home : homes) {
        if (familySize(animals, home) >= 4) continue;
        const auto adults = std::count_if(animals.begin(), animals.end(), [&](const Hare& h) {
            return h.home == home && age(h.bornOn, birthDay) >= 5;
        });
        if (adults < 2) continue;
        const auto nest = freeNestCell(animals, home);
        if (!nest) continue;
        animals.push_back(Hare{.home = home,
                               .bornOn = birthDay,
                               .position = centre(*nest),
                               .destination = *nest,
                               .pause = 1.5f});
    }
}

}  // namespace pellmoor
