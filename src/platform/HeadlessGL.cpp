/*
 * Sets up OpenGL through EGL with no window surface and draws into renderbuffers of its own. The
 * constructor's order is fixed: display, context, making it current, then the size check and the
 * buffers, since GL calls need a current context. Once the display is stored, a failing step calls
 * release before it throws, because a constructor that throws never runs its own destructor.
 * readPixels then copies the finished picture into memory.
 */
#include "platform/HeadlessGL.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace pellmoor {

namespace {

constexpr const char* noGL33 = "Pellmoor requires OpenGL 3.3 support.";

EGLDisplay surfacelessDisplay() {
    // Mesa's surfaceless platform needs no display server and no window system at all.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The query gives null where EGL has no client extensions. Both names are needed: one brings
    // the platform, the other the function called below.
    if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr ||
        std::strstr(extensions, "EGL_EXT_platform_base") == nullptr) {
        return EGL_NO_DISPLAY;
    }
    return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLContext coreContext(EGLDisplay display) {
    // EGL binds OpenGL ES unless told otherwise, and eglCreateContext follows the bound API;
    // without this line the context would not be desktop OpenGL.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return EGL_NO_CONTEXT;
    // Surfaceless configs offer pbuffers, not windows; the context draws into its own FBO.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match no config, so the count is checked as well.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        return EGL_NO_CONTEXT;
    }
    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3,
        EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
}

}  // namespace

HeadlessGL::HeadlessGL(int pixelWidth, int pixelHeight) : width_(pixelWidth), height_(pixelHeight) {
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        throw std::runtime_error(noGL33);
    }
    // Stored only once initialised; from here on every failure has to pass through release.
    display_ = display;
    EGLContext context = coreContext(display);
    if (context == EGL_NO_CONTEXT) {
        release();
        throw std::runtime_error(noGL33);
    }
    context_ = context;
    // The context is made current with no surface, which a driver may refuse. epoxy_gl_version
    // gives ten times the major version plus the minor, so 3.3 is 33, and it needs the current
    // context, hence the order of the two tests.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE ||
        epoxy_gl_version() < 33) {
        release();
        throw std::runtime_error(noGL33);
    }

    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    // The limit can be read only with a current context, so the size is checked this late. Zero
    // and negative sizes stop here too, which lets readPixels cast them to size_t.
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > largest || pixelHeight > largest) {
        release();
        throw std::runtime_error("cannot make a " + std::to_string(pixelWidth) + " x " +
                                 std::to_string(pixelHeight) + " pixel framebuffer (at most " +
                                 std::to_string(largest) + " per side)");
    }
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixelWidth, pixelHeight);
    // A stencil buffer as a window's has one, for the figure's silhouette.
    glGenRenderbuffers(1, &stencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pixelWidth, pixelHeight);
    glGenFramebuffers(1, &framebuffer_);
    // It stays bound, so drawing lands here without another bind; a context without a surface has
    // no usable default framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        throw std::runtime_error("cannot make a " + std::to_string(pixelWidth) + " x " +
                                 std::to_string(pixelHeight) + " pixel framebuffer");
    }
}

HeadlessGL::~HeadlessGL() { release(); }

// Copes with a half-made object: zero names are skipped, and if the context never became current
// no buffers exist yet, so no GL call is made. Buffers go first, while the context is current,
// then it is unbound, because EGL puts off destroying a current one. Clearing the members makes a
// second call do nothing.
void HeadlessGL::release() noexcept {
    if (display_ == nullptr) return;
    if (context_ != nullptr) {
        if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
        if (colorBuffer_ != 0) glDeleteRenderbuffers(1, &colorBuffer_);
        if (stencilBuffer_ != 0) glDeleteRenderbuffers(1, &stencilBuffer_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display is not terminated: EGL hands every caller in the process the same
    // surfaceless display, and terminating it would pull it from under any other context.
    eglReleaseThread();
    display_ = nullptr;
    context_ = nullptr;
    framebuffer_ = 0;
    colorBuffer_ = 0;
    stencilBuffer_ = 0;
}

std::vector<uint8_t> HeadlessGL::readPixels() const {
    // Widened before multiplying: 32768 x 32768 pixels take 4294967296 bytes, more than an int
    // holds.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height_));
    // Although the method is const, this binding and the pack alignment stay changed in the GL
    // state afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; pictures and PNG files from the top.
    std::vector<uint8_t> topDown(bottomUp.size());
    // With a height of 3, rows 0, 1 and 2 are taken from rows 2, 1 and 0.
    for (int row = 0; row < height_; ++row) {
        std::memcpy(topDown.data() + static_cast<size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(height_ - 1 - row) * rowBytes, rowBytes);
    }
    return topDown;
}

}  // namespace pellmoor
