#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pellmoor {

// Writes RGBA8 pixels (top row first, 4 x width x height bytes) as a PNG file. The file
// appears whole or not at all, and only ever as a regular file: a symbolic link's target is
// replaced, any other kind of existing path is refused (see OutputFile). Throws
// std::runtime_error naming the path and the reason in words on failure.
void writePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba);

// Encodes the pixels as above into `file` and flushes it. The reason in words when it fails,
// as the system gives it ("No space left on device").
std::optional<std::string> encodePng(FILE* file, int width, int height, std::span<const uint8_t> rgba);

}  // namespace pellmoor
