#include "platform/Png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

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

// New files get the usual permissions (0666 less the umask), not the private ones of a
// temporary file.
mode_t publicMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void writePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba) {
    const auto fail = [&path](const std::string& reason) {
        return std::runtime_error("cannot write " + path.string() + ": " + reason);
    };
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw fail("pixel data does not match " + std::to_string(width) + " x " +
                   std::to_string(height));
    }
    if (std::filesystem::is_directory(path)) throw fail(std::strerror(EISDIR));

    const auto dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temporary = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throw fail(std::strerror(errno));
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        throw fail(std::strerror(error));
    }

    char reason[256] = "";
    bool written = encode(file, width, height, rgba.data(), reason);
    if (written && (std::fflush(file) != 0 || ::fchmod(fd, publicMode()) != 0 || ::fsync(fd) != 0)) {
        std::snprintf(reason, sizeof reason, "%s", std::strerror(errno));
        written = false;
    }
    if (std::fclose(file) != 0 && written) {
        std::snprintf(reason, sizeof reason, "%s", std::strerror(errno));
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        std::snprintf(reason, sizeof reason, "%s", std::strerror(errno));
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        throw fail(reason);
    }
}

}  // namespace pellmoor
