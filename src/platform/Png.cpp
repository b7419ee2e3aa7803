#include "platform/Png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/OutputFile.h"

namespace pellmoor {

namespace {

// libpng reports its errors by longjmp; this function holds no object with a destructor, so
// nothing is skipped when it jumps out. Returns false with libpng's message in `reason`.
bool encode(FILE* file, int width, int height, const uint8_t* rgba, char (&reason)[256]) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, reason, nullptr, nullptr);
    if (png == nullptr) {
        std::snprintf(reason, sizeof reason, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(reason, sizeof reason, "out of memory");
        return false;
    }
    png_set_error_fn(png, reason, [](png_structp failing, png_const_charp message) {
        auto* text = static_cast<char*>(png_get_error_ptr(failing));
        std::snprintf(text, 256, "%s", message);
        png_longjmp(failing, 1);
    }, [](png_structp, png_const_charp) {});
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        png_write_row(png, rgba + static_cast<size_t>(row) * static_cast<size_t>(width) * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

void writePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba) {
    const auto fail = [&path](std::string_view reason) {
        std::string message = "cannot write ";
        message += path.string();
        message += ": ";
        message += reason;
        return std::runtime_error(message);
    };
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw fail("pixel data does not match " + std::to_string(width) + " x " +
                   std::to_string(height));
    }
    const OutputFile output(path, true);
    const auto reason = output.write([&](FILE* file) -> std::optional<std::string> {
        char message[256] = "";
        if (!encode(file, width, height, rgba.data(), message)) return std::string(message);
        return std::nullopt;
    });
    if (reason) throw fail(*reason);
}

}  // namespace pellmoor
