#pragma once
#include <cstdint>
#include <vector>

namespace pellmoor {

// An OpenGL 3.3 core context without any display (EGL on Mesa's surfaceless platform) that
// draws into an offscreen RGBA8 framebuffer, with a stencil buffer, of a fixed pixel size.
// The context is current on the creating thread for the object's lifetime; while one is
// alive, make no other current on the same thread.
class HeadlessGL {
public:
    // Throws std::runtime_error("Pellmoor requires OpenGL 3.3 support.") when no such context
    // can be made, or a message naming the size when the framebuffer cannot be made.
    HeadlessGL(int pixelWidth, int pixelHeight);
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;
    ~HeadlessGL();

    int width() const { return width_; }
    int height() const { return height_; }

    // The framebuffer's pixels as RGBA8, top row first (4 x width x height bytes).
    std::vector<uint8_t> readPixels() const;

private:
    void release() noexcept;

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned stencilBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace pellmoor
