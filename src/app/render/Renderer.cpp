#include "app/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/render/PixelRaster.h"
#include "platform/Resources.h"

namespace pellmoor {

namespace {

// The GPU reads the vertex list as it lies in memory: 32 bytes a vertex, the clip-space
// position at byte 0 and the straight-alpha colour at byte 16.
constexpr GLsizei vertexStride = 32;
constexpr size_t positionOffset = 0;
constexpr size_t colorOffset = 16;
static_assert(sizeof(Vertex) == vertexStride);
static_assert(offsetof(Vertex, position) == positionOffset);
static_assert(offsetof(Vertex, color) == colorOffset);

// Attribute locations fixed by the layout qualifiers of Shaders.glsl.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colorAttribute = 1;

constexpr float identity[4] = {1, 1, 0, 0};

// The stencil marks of the silhouette: the figure's pixels, and what is drawn after the figure.
constexpr GLuint figureMark = 1;
constexpr GLuint coverMark = 2;
// How much of the figure shows through what covers it.
constexpr GLfloat silhouetteOpacity = 0.5f;
// The texture unit of the cover's copy.
constexpr GLint coverUnit = 0;

// Whether the bound draw framebuffer has room for both marks.
bool canMark() {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    const GLenum stencil = bound == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencil,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_NONE) return false;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencil,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    return bits >= 2;
}

// A rectangle in clip space.
struct ClipRect {
    float2 low{1, 1}, high{-1, -1};
    void include(float2 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    bool meets(const ClipRect& other) const {
        return high.x >= other.low.x && low.x <= other.high.x && high.y >= other.low.y &&
               low.y <= other.high.y;
    }
};

ClipRect bounds(std::span<const Vertex> vertices) {
    ClipRect r;
    for (const Vertex& v : vertices) r.include(v.position);
    return r;
}

// The device pixels of a clip rectangle, as x, y, width, height from the bottom left, one pixel
// wider all round and clipped to the picture; empty when it lies outside.
void pixelBox(const ClipRect& r, const float (&clipTransform)[4], int width, int height, int (&box)[4]) {
    // One axis: clip coordinates from..to to whole pixels, as start and length.
    auto pixels = [](float from, float to, float scale, float offset, int size, int& start, int& length) {
        auto at = [&](float clip) { return (clip * scale + offset + 1) / 2 * static_cast<float>(size); };
        const int first = std::max(static_cast<int>(std::floor(at(from))) - 1, 0);
        const int last = std::min(static_cast<int>(std::ceil(at(to))) + 1, size);
        start = first;
        length = std::max(last - first, 0);
    };
    pixels(r.low.x, r.high.x, clipTransform[0], clipTransform[2], width, box[0], box[2]);
    pixels(r.low.y, r.high.y, clipTransform[1], clipTransform[3], height, box[1], box[3]);
}

// The stretch of the list from `from` on whose triangles reach into `figure`: only they can
// cover it. Empty when none does.
VertexSpan reaching(std::span<const Vertex> vertices, size_t from, const ClipRect& figure) {
    size_t first = vertices.size(), end = from;
    for (size_t i = from; i + 3 <= vertices.size(); i += 3) {
        ClipRect triangle;
        for (size_t k = i; k < i + 3; ++k) triangle.include(vertices[k].position);
        if (!triangle.meets(figure)) continue;
        first = std::min(first, i);
        end = i + 3;
    }
    return first < end ? VertexSpan{first, end - first} : VertexSpan{from, 0};
}

void drawRange(size_t first, size_t count) {
    if (count > 0) glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

// Shaders.glsl holds both stages; each compile defines the macro of its stage right after
// the #version line, which must stay the first line.
std::string stageSource(std::string_view source, std::string_view stageMacro) {
    const std::string define = "#define " + std::string(stageMacro) + "\n";
    std::string text(source);
    const size_t firstLineEnd = text.find('\n');
    if (text.starts_with("#version") && firstLineEnd != std::string::npos) {
        text.insert(firstLineEnd + 1, define);
    } else if (text.starts_with("#version")) {
        text += "\n" + define;
    } else {
        text.insert(0, define);
    }
    return text;
}

// The driver's info log of a shader or a program on one line, its lines joined by "; ": an
// error stops the game with one line.
template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) getLog(object, length, nullptr, log.data());
    std::string line;
    for (char c : log) {
        if (c == '\n' || c == '\r' || c == '\0') {
            if (!line.empty() && !line.ends_with("; ")) line += "; ";
        } else {
            line += c;
        }
    }
    while (line.ends_with("; ")) line.resize(line.size() - 2);
    return line;
}

std::string shaderLog(GLuint shader) { return infoLog(shader, glGetShaderiv, glGetShaderInfoLog); }

std::string programLog(GLuint program) { return infoLog(program, glGetProgramiv, glGetProgramInfoLog); }

GLuint compileStage(GLenum stage, std::string_view source, std::string_view stageMacro,
                    std::string_view stageName) {
    const std::string text = stageSource(source, stageMacro);
    const GLchar* pointer = text.c_str();
    const auto length = static_cast<GLint>(text.size());
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error("the " + std::string(stageName) +
                                 " stage of Shaders.glsl does not compile: " + log);
    }
    return shader;
}

// The scene's vertex stage with the fragment stage of `fragmentMacro`.
GLuint linkProgram(std::string_view source, std::string_view fragmentMacro, std::string_view fragmentName) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, source, "SCENE_VERTEX_STAGE", "vertex");
    GLuint fragment = 0;
    try {
        fragment = compileStage(GL_FRAGMENT_SHADER, source, fragmentMacro, fragmentName);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = programLog(program);
        glDeleteProgram(program);
        throw std::runtime_error("Shaders.glsl does not link: " + log);
    }
    return program;
}

}  // namespace

Renderer Renderer::create(std::string_view shaderSource) {
    const GLuint program = linkProgram(shaderSource, "SCENE_FRAGMENT_STAGE", "fragment");
    GLuint silhouette = 0;
    try {
        silhouette = linkProgram(shaderSource, "SILHOUETTE_FRAGMENT_STAGE", "silhouette");
    } catch (...) {
        glDeleteProgram(program);
        throw;
    }
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(positionAttribute);
    glVertexAttribPointer(positionAttribute, 2, GL_FLOAT, GL_FALSE, vertexStride,
                          reinterpret_cast<const void*>(positionOffset));
    glEnableVertexAttribArray(colorAttribute);
    glVertexAttribPointer(colorAttribute, 4, GL_FLOAT, GL_FALSE, vertexStride,
                          reinterpret_cast<const void*>(colorOffset));
    glBindVertexArray(0);
    Renderer renderer(program, silhouette, vertexArray, vertexBuffer);
    renderer.clipTransform_ = glGetUniformLocation(program, "clipTransform");
    renderer.silhouetteClipTransform_ = glGetUniformLocation(silhouette, "clipTransform");
    renderer.coverOrigin_ = glGetUniformLocation(silhouette, "coverOrigin");
    glUseProgram(silhouette);
    glUniform1i(glGetUniformLocation(silhouette, "cover"), coverUnit);
    glUniform1f(glGetUniformLocation(silhouette, "silhouetteOpacity"), silhouetteOpacity);
    glUniform1f(glGetUniformLocation(silhouette, "minimumContrast"), minimumSilhouetteContrast);
    glUseProgram(0);
    return renderer;
}

Renderer::Renderer(unsigned program, unsigned silhouetteProgram, unsigned vertexArray, unsigned vertexBuffer)
    : program_(program), silhouetteProgram_(silhouetteProgram), vertexArray_(vertexArray), vertexBuffer_(vertexBuffer) {}

Renderer::Renderer(Renderer&& other) noexcept
    : program_(std::exchange(other.program_, 0)),
      silhouetteProgram_(std::exchange(other.silhouetteProgram_, 0)),
      vertexArray_(std::exchange(other.vertexArray_, 0)),
      vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      clipTransform_(other.clipTransform_),
      silhouetteClipTransform_(other.silhouetteClipTransform_),
      coverOrigin_(other.coverOrigin_),
      coverTexture_(std::exchange(other.coverTexture_, 0)),
      coverWidth_(std::exchange(other.coverWidth_, 0)),
      coverHeight_(std::exchange(other.coverHeight_, 0)),
      rasterFramebuffer_(std::exchange(other.rasterFramebuffer_, 0)),
      rasterColor_(std::exchange(other.rasterColor_, 0)),
      rasterStencil_(std::exchange(other.rasterStencil_, 0)),
      rasterWidth_(std::exchange(other.rasterWidth_, 0)),
      rasterHeight_(std::exchange(other.rasterHeight_, 0)) {}

Renderer& Renderer::operator=(Renderer&& other) noexcept {
    if (this != &other) {
        release();
        program_ = std::exchange(other.program_, 0);
        silhouetteProgram_ = std::exchange(other.silhouetteProgram_, 0);
        vertexArray_ = std::exchange(other.vertexArray_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        clipTransform_ = other.clipTransform_;
        silhouetteClipTransform_ = other.silhouetteClipTransform_;
        coverOrigin_ = other.coverOrigin_;
        coverTexture_ = std::exchange(other.coverTexture_, 0);
        coverWidth_ = std::exchange(other.coverWidth_, 0);
        coverHeight_ = std::exchange(other.coverHeight_, 0);
        rasterFramebuffer_ = std::exchange(other.rasterFramebuffer_, 0);
        rasterColor_ = std::exchange(other.rasterColor_, 0);
        rasterStencil_ = std::exchange(other.rasterStencil_, 0);
        rasterWidth_ = std::exchange(other.rasterWidth_, 0);
        rasterHeight_ = std::exchange(other.rasterHeight_, 0);
    }
    return *this;
}

Renderer::~Renderer() { release(); }

void Renderer::release() noexcept {
    if (coverTexture_ != 0) {
        glDeleteTextures(1, &coverTexture_);
        coverTexture_ = 0;
        coverWidth_ = coverHeight_ = 0;
    }
    if (rasterFramebuffer_ != 0) {
        glDeleteFramebuffers(1, &rasterFramebuffer_);
        glDeleteRenderbuffers(1, &rasterColor_);
        glDeleteRenderbuffers(1, &rasterStencil_);
        rasterFramebuffer_ = rasterColor_ = rasterStencil_ = 0;
        rasterWidth_ = rasterHeight_ = 0;
    }
    if (program_ == 0) return;
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
    glDeleteProgram(silhouetteProgram_);
    program_ = silhouetteProgram_ = vertexArray_ = vertexBuffer_ = 0;
}

bool Renderer::draw(std::span<const Vertex> vertices, int pixelWidth, int pixelHeight,
                    VertexSpan silhouette) {
    return drawScene(vertices, pixelWidth, pixelHeight, identity, silhouette);
}

void Renderer::drawPixelPerfect(std::span<const Vertex> vertices, int pixelWidth, int pixelHeight,
                                int scale, VertexSpan silhouette) {
    const PixelRaster raster = pixelRaster(pixelWidth, pixelHeight, scale);
    GLint window = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    useRaster(raster.width, raster.height);
    glBindFramebuffer(GL_FRAMEBUFFER, rasterFramebuffer_);
    const float transform[4] = {raster.scaleX, raster.scaleY, raster.offsetX, raster.offsetY};
    drawScene(vertices, raster.width, raster.height, transform, silhouette);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rasterFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window));
    glViewport(0, 0, pixelWidth, pixelHeight);
    glBlitFramebuffer(0, 0, raster.width, raster.height, 0, raster.bottom, raster.width * raster.factor,
                      raster.bottom + raster.height * raster.factor, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window));
}

void Renderer::useRaster(int width, int height) {
    if (rasterFramebuffer_ != 0 && width == rasterWidth_ && height == rasterHeight_) return;
    if (rasterFramebuffer_ == 0) {
        glGenFramebuffers(1, &rasterFramebuffer_);
        glGenRenderbuffers(1, &rasterColor_);
        glGenRenderbuffers(1, &rasterStencil_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, rasterColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Depth and stencil together: the one combined format every driver offers.
    glBindRenderbuffer(GL_RENDERBUFFER, rasterStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, rasterFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rasterColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rasterStencil_);
    rasterWidth_ = width;
    rasterHeight_ = height;
}

bool Renderer::drawScene(std::span<const Vertex> vertices, int pixelWidth, int pixelHeight,
                         const float (&clipTransform)[4], VertexSpan silhouette) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    const bool wanted = silhouette.count > 0 && silhouette.first + silhouette.count <= vertices.size();
    const bool marked = wanted && canMark();
    // The stencil work stays inside the figure's box and among the triangles that reach it,
    // so the silhouette costs little however large the picture.
    int box[4] = {0, 0, 0, 0};
    VertexSpan cover;
    if (marked) {
        const ClipRect figure = bounds(vertices.subspan(silhouette.first, silhouette.count));
        pixelBox(figure, clipTransform, pixelWidth, pixelHeight, box);
        cover = reaching(vertices, silhouette.first + silhouette.count, figure);
    }
    glClearColor(backdrop.x, backdrop.y, backdrop.z, backdrop.w);
    glClear(GL_COLOR_BUFFER_BIT);
    if (vertices.empty()) return marked == wanted;

    // Straight-alpha source-over: colour by source alpha, coverage accumulates.
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform4fv(clipTransform_, 1, clipTransform);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A fresh store each frame, so the driver never waits for the previous frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    if (marked && box[2] > 0 && box[3] > 0) {
        drawWithSilhouette(silhouette, vertices.size(), box, cover, clipTransform);
    } else {
        drawRange(0, vertices.size());
    }
    glBindVertexArray(0);
    return marked == wanted;
}

// The list drawn as usual, with the stencil marking, inside the figure's box, the figure's
// pixels and what is drawn over them later; then the figure once more where both marks are set,
// its colour worked out by the shader from its own and the cover's.
// The triangles after the figure that reach its box are sent twice: once for the picture, once,
// without colour, for the marks.
void Renderer::drawWithSilhouette(VertexSpan figure, size_t vertexCount, const int (&box)[4],
                                  VertexSpan cover, const float (&clipTransform)[4]) {
    const size_t end = figure.first + figure.count;
    drawRange(0, figure.first);

    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    glStencilMask(figureMark | coverMark);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, figureMark | coverMark, 0);
    glStencilMask(figureMark);
    drawRange(figure.first, figure.count);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    drawRange(end, vertexCount - end);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(coverMark);
    drawRange(cover.first, cover.count);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Out in the open nothing reaches the figure: no pixel carries both marks.
    if (cover.count > 0) {
        glUseProgram(silhouetteProgram_);
        glUniform4fv(silhouetteClipTransform_, 1, clipTransform);
        copyCover(box);
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, figureMark | coverMark, figureMark | coverMark);
        // The shader's colour replaces the cover's; the coverage stays.
        glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ZERO, GL_ONE);
        drawRange(figure.first, figure.count);
        glUseProgram(program_);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(~0u);
}

void Renderer::copyCover(const int (&box)[4]) {
    glActiveTexture(GL_TEXTURE0 + coverUnit);
    if (coverTexture_ == 0) {
        glGenTextures(1, &coverTexture_);
        glBindTexture(GL_TEXTURE_2D, coverTexture_);
        // Read texel by texel; without mipmaps the texture needs a filter that uses none.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glBindTexture(GL_TEXTURE_2D, coverTexture_);
    }
    // Grown, never shrunk: the texture is allocated again only when the figure's box is larger
    // than ever before (a new picture size, scale or mode), a few times in a game.
    if (box[2] > coverWidth_ || box[3] > coverHeight_) {
        coverWidth_ = std::max(coverWidth_, box[2]);
        coverHeight_ = std::max(coverHeight_, box[3]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, coverWidth_, coverHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // The copy reads the framebuffer being drawn into, whatever else is bound for reading.
    GLint drawn = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, box[0], box[1], box[2], box[3]);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glUniform2i(coverOrigin_, box[0], box[1]);
}

std::string loadShaderSource() { return readResource("Shaders.glsl"); }

}  // namespace pellmoor
