#include "app/Launch.h"

#include <algorithm>

namespace pellmoor {

LaunchMode launchMode(std::span<const std::string_view> arguments) {
    auto given = [&](std::string_view flag) {
        return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
    };
    LaunchMode mode;
    if (given("--scale-preview")) {
        mode.scalePreview = true;
        mode.artPreview = true;
    } else {
        mode.artPreview = given("--art-preview");
    }
    mode.smokeTest = given("--smoke-test");
    return mode;
}

std::string_view windowTitle(const LaunchMode& mode) {
    if (mode.scalePreview) return "Pellmoor — Scale Study";
    if (mode.artPreview) return "Pellmoor — Art Preview";
    return "Pellmoor";
}

}  // namespace pellmoor
