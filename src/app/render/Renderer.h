#pragma once
#include <span>
#include <string>
#include <string_view>

#include "scene/Scene.h"

namespace pellmoor {

// The GPU side of the game: one GLSL program for the scene and one for the figure's
// silhouette, one vertex array, one vertex buffer refilled every frame and one draw of the
// whole triangle list. Used by the window (inside its GL area) and by the headless PNG
// renderer.
//
// Every member needs an OpenGL 3.3 core context current on the calling thread, the one the
// renderer was created in; that includes the destructor, which deletes the GL objects.
class Renderer {
public:
    // The backdrop where nothing is drawn.
    static constexpr float4 backdrop{0.1f, 0.12f, 0.15f, 1.0f};
    // The least contrast, as the ratio of the lighter to the darker luminance each plus 0.05,
    // between a pixel of the silhouette and the cover it shows through: enough for a figure lit
    // by the night to read in dark needles.
    static constexpr float minimumSilhouetteContrast = 1.5f;

    // Compiles the stages of `shaderSource` (the text of Shaders.glsl) and links the programs.
    // Throws std::runtime_error whose text carries the driver's info log on a compile or link
    // error.
    static Renderer create(std::string_view shaderSource);

    Renderer(Renderer&& other) noexcept;
    Renderer& operator=(Renderer&& other) noexcept;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // One frame into the currently bound framebuffer of pixelWidth x pixelHeight pixels: clear
    // to the backdrop colour, upload the vertices and draw them as independent triangles,
    // blended by their straight alpha in list order.
    //
    // A non-empty `silhouette` names the player's figure within the list: where vertices after
    // it cover its pixels, the figure is drawn once more over them, see-through, so the player
    // never vanishes behind a tree, and never fades into a dark cover (see
    // minimumSilhouetteContrast). That needs a stencil buffer in the framebuffer; without one
    // the frame is drawn as if the span were empty and the answer is false.
    bool draw(std::span<const Vertex> vertices, int pixelWidth, int pixelHeight,
              VertexSpan silhouette = {});
    // The same frame drawn at the picture's own raster (one pixel per art pixel, `scale`
    // device pixels per logical pixel) and enlarged into the currently bound framebuffer by
    // nearest filtering: every art pixel an exact square. The raster has its own stencil
    // buffer, so the silhouette is always drawn.
    void drawPixelPerfect(std::span<const Vertex> vertices, int pixelWidth, int pixelHeight, int scale,
                          VertexSpan silhouette = {});

private:
    Renderer(unsigned program, unsigned silhouetteProgram, unsigned vertexArray, unsigned vertexBuffer);
    void release() noexcept;
    bool drawScene(std::span<const Vertex> vertices, int pixelWidth, int pixelHeight,
                   const float (&clipTransform)[4], VertexSpan silhouette);
    void drawWithSilhouette(VertexSpan figure, size_t vertexCount, const int (&box)[4],
                            VertexSpan cover, const float (&clipTransform)[4]);
    // The picture inside `box` as it stands, for the silhouette pass to mix over.
    void copyCover(const int (&box)[4]);
    // The offscreen raster, remade only when the picture's size changes.
    void useRaster(int width, int height);

    unsigned program_ = 0;
    unsigned silhouetteProgram_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    int clipTransform_ = -1;
    int silhouetteClipTransform_ = -1;
    int coverOrigin_ = -1;
    // The cover's copy, grown to the largest box so far.
    unsigned coverTexture_ = 0;
    int coverWidth_ = 0;
    int coverHeight_ = 0;
    unsigned rasterFramebuffer_ = 0;
    unsigned rasterColor_ = 0;
    unsigned rasterStencil_ = 0;
    int rasterWidth_ = 0;
    int rasterHeight_ = 0;
};

// The text of Shaders.glsl from the resource bundle. Throws std::runtime_error when the bundle
// is missing ("unable to find bundle named Pellmoor_Pellmoor") or the file cannot be read.
std::string loadShaderSource();

}  // namespace pellmoor
