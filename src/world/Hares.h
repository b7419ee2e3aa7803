#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "world/Cell.h"

namespace pellmoor {

enum class GrowthStage { young = 0, juvenile = 1, mature = 2 };
inline constexpr std::array allGrowthStages{GrowthStage::young, GrowthStage::juvenile,
                                            GrowthStage::mature};
// The stage n steps further in the cycle young -> juvenile -> mature -> young.
GrowthStage next(GrowthStage stage, int64_t n);
// A hare's stage on day number `day`, from its age.
GrowthStage growthStage(int64_t bornOn, int64_t day);

struct Hare {
    Cell home;
    int64_t bornOn = 0;
    float2 position;
    Cell destination;
    float pause = 0;
    int64_t hops = 0;
    bool moving = false;
    bool facingLeft = false;
    friend bool operator==(const Hare&, const Hare&) = default;
};

struct HarePopulation {
    static constexpr std::array<Cell, 3> homes{Cell{8, 2}, Cell{18, 8}, Cell{22, 16}};

    std::vector<Hare> animals;
    std::optional<int64_t> lastBreedingYear;

    // The initial six hares, two per home.
    HarePopulation();

    static bool habitat(Cell c);
    void update(float seconds, Cell observer);
    void advance(int64_t from, int64_t through);
    // One spring's births on day `birthDay`: at most one young per home.
    void breed(int64_t birthDay);

    friend bool operator==(const HarePopulation&, const HarePopulation&) = default;
};

}  // namespace pellmoor
