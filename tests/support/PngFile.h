#pragma once
// Reads a PNG file back as RGBA8 pixels, top row first, to hold a written picture against
// what was meant to be in it.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pellmoor {

// The pixels, with the size in `width` and `height`; empty when the file is not a PNG.
inline std::vector<uint8_t> readPng(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

}  // namespace pellmoor
