#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace pellmoor {

// Writes RGBA8 pixels (top row first, 4 x width x height bytes) as a PNG file. The file
// appears whole or not at all, and only ever as a regular file: a symbolic link's target is
// replaced, any other kind of existing path is refused (see OutputFile). Throws
// std::runtime_error naming the path and the reason in words on failure.
void writePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba);

}  // namespace pellmoor
