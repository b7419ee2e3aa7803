/*
 * Encodes RGBA8 pixels as PNG through libpng and turns each failure into words. writePng runs
 * encodePng inside OutputFile::write, so a reason returned from the encoder keeps the destination
 * from being replaced, and then it throws. encodePng checks the sizes and passes a Sink to encode,
 * where the callbacks write to the stream or leave a reason in the Sink and jump back.
 */
#include "platform/Png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/OutputFile.h"
#include "text/Printable.h"

namespace pellmoor {

namespace {

// Where libpng's callbacks find the file and leave the reason for a failure.
struct Sink {
    FILE* file;
    char reason[256];
};

[[noreturn]] void fail(png_structp png, const char* reason) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // Copied before the jump, since the message may live in a frame the jump abandons; text over
    // 255 characters is cut.
    std::snprintf(sink->reason, sizeof sink->reason, "%s", reason);
    png_longjmp(png, 1);
}

// Our own writer, so that a failed write reports the system's reason rather than libpng's
// generic one.
void writeBytes(png_structp png, png_bytep data, size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) != length) fail(png, std::strerror(errno));
}

void flushBytes(png_structp png) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) fail(png, std::strerror(errno));
}

// libpng reports its errors by longjmp; this function holds no object with a destructor, so
// nothing is skipped when it jumps out. Returns false with the reason in `sink`.
bool encode(Sink& sink, int width, int height, const uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        std::snprintf(sink.reason, sizeof sink.reason, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(sink.reason, sizeof sink.reason, "out of memory");
        return false;
    }
    // fail finds the sink through the io pointer, so this comes before fail is installed as the
    // error handler.
    png_set_write_fn(png, &sink, writeBytes, flushBytes);
    png_set_error_fn(png, nullptr, [](png_structp failing, png_const_charp message) { fail(failing, message); },
                     [](png_structp, png_const_charp) {});
    // Zero on the first pass; a png_longjmp from fail lands here again with 1, the reason already
    // in the sink, and both structs are freed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        // Widened before multiplying, as the byte offset can exceed an int: row 2 of a 3 pixel
        // wide image starts at byte 24.
        png_write_row(png, rgba + static_cast<size_t>(row) * static_cast<size_t>(width) * 4);
    }
    png_write_end(png, nullptr);
    // Brings out a failure still hidden in stdio's buffer before success is reported. It can jump
    // too, so the structs must still exist.
    flushBytes(png);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::optional<std::string> encodePng(FILE* file, int width, int height, std::span<const uint8_t> rgba) {
    // The sign is tested first because a negative size would turn huge as size_t. A 2 x 3 image
    // needs exactly 24 bytes.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return "pixel data does not match " + std::to_string(width) + " x " + std::to_string(height);
    }
    Sink sink{file, ""};
    if (!encode(sink, width, height, rgba.data())) return std::string(sink.reason);
    return std::nullopt;
}

void writePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba) {
    const auto reason = OutputFile(path).write([&](FILE* file) { return encodePng(file, width, height, rgba); });
    if (!reason) return;
    std::string message = "cannot write ";
    message += printable(path.string());
    message += ": ";
    message += *reason;
    throw std::runtime_error(message);
}

}  // namespace pellmoor
