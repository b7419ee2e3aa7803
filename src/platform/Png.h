#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace pellmoor {

// Writes RGBA8 pixels (top row first, 4 x width x height bytes) as a PNG file. The file
// appears whole or not at all: it is written to a temporary file beside `path` and renamed
// over it. Throws std::runtime_error naming the path and the reason on failure.
void writePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba);

}  // namespace pellmoor
