#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellmoor {

inline constexpr std::string_view bundleName = "Pellmoor_Pellmoor.bundle";

// Where the resource bundle directory "Pellmoor_Pellmoor.bundle" lies, looked for inside
// these directories in order, first hit wins: `overrideDir` (the value of $PELLMOOR_RESOURCES,
// when set), the executable's own directory, and <executable dir>/../share/pellmoor.
// None when no candidate holds it. Looks again on every call.
std::optional<std::filesystem::path> findBundle(const char* overrideDir,
                                                const std::filesystem::path& executableDir);

// The resource bundle of this process: located once, on the first call, from
// $PELLMOOR_RESOURCES and /proc/self/exe; the same directory serves every later call.
// Throws std::runtime_error("unable to find bundle named Pellmoor_Pellmoor") when it is
// not found (and again on every later call).
const std::filesystem::path& resourceBundle();

// The path of a resource inside the bundle, e.g. "Shaders.glsl" or "Audio/orchard-air.ogg".
std::filesystem::path resourcePath(std::string_view name);

// The whole content of a resource file. Throws std::runtime_error naming the file and the
// reason when it cannot be read.
std::string readResource(std::string_view name);

}  // namespace pellmoor
