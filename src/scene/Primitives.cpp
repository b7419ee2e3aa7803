// The pixel primitives every sprite is built from: each appends two finished triangles whose
// positions are already in clip space and whose colours are already lit and fogged.
#include <optional>

#include "scene/Scene.h"
#include "scene/SpriteArt.h"

namespace pellmoor {

std::vector<Run> chunkedPixels(std::string_view text) {
    std::vector<Run> runs;
    for (char c : text) {
        if (!runs.empty() && runs.back().pixel == c) {
            runs.back().width += 1;
        } else {
            runs.push_back({c, 1});
        }
    }
    return runs;
}

Scene::Scene(float3 light, PellmoorViewport viewport) : light(light), viewport(viewport) {}

namespace {

// Four lanes of 32-bit floats: the four corners of a primitive go through the transform
// together, lane by lane exactly as one point would on its own.
using Lanes = float __attribute__((vector_size(16)));

// Light applies only to lit colours; the distance fog darkens everything.
float4 shaded(const Scene& s, float3 color, bool lit, float alpha) {
    const float3 c = lit ? color * s.light : color;
    return {c.x * s.fog, c.y * s.fog, c.z * s.fog, alpha};
}

// Two triangles a-b-c and a-c-d, points already in clip space. The colour travels as one
// vector register: split into halves it would be stored and reloaded whole for every vertex.
void emit(Scene& s, float2 a, float2 b, float2 c, float2 d, Lanes rgba) {
    const float4 color{rgba[0], rgba[1], rgba[2], rgba[3]};
    std::vector<Vertex>& v = s.vertices;
    v.push_back({a, color});
    v.push_back({b, color});
    v.push_back({c, color});
    v.push_back({a, color});
    v.push_back({c, color});
    v.push_back({d, color});
}

// Each art coordinate p goes to viewport pixels magnified about the anchor,
// q = (p - anchor) * scale + anchor, then to clip space, 2 q / w - 1 across and 1 - 2 q / h
// down. This is the shared part, 2 q / size, for lanes holding x or y values alike.
Lanes doubledFraction(const Scene& s, Lanes p, Lanes anchor, Lanes size) {
    return 2 * (((p - anchor) * s.artScale + anchor) / size);
}

Lanes clipAcross(const Scene& s, Lanes x) {
    const float k = s.artAnchor.x, w = s.viewport.size.x;
    return doubledFraction(s, x, Lanes{k, k, k, k}, Lanes{w, w, w, w}) - 1;
}

Lanes clipDown(const Scene& s, Lanes y) {
    const float k = s.artAnchor.y, h = s.viewport.size.y;
    return 1 - doubledFraction(s, y, Lanes{k, k, k, k}, Lanes{h, h, h, h});
}

Lanes rgba(float4 c) { return Lanes{c.x, c.y, c.z, c.w}; }

void appendQuad(Scene& s, float2 a, float2 b, float2 c, float2 d, float4 color) {
    const Lanes cx = clipAcross(s, Lanes{a.x, b.x, c.x, d.x});
    const Lanes cy = clipDown(s, Lanes{a.y, b.y, c.y, d.y});
    emit(s, {cx[0], cy[0]}, {cx[1], cy[1]}, {cx[2], cy[2]}, {cx[3], cy[3]}, rgba(color));
}

// An upright rectangle has only two distinct x and two distinct y values: they share one pass
// of the transform, lanes left, right, top, bottom.
void appendRect(Scene& s, float x, float y, float width, float height, float4 color) {
    const float2 k = s.artAnchor, size = s.viewport.size;
    const Lanes t = doubledFraction(s, Lanes{x, x + width, y, y + height},
                                    Lanes{k.x, k.x, k.y, k.y},
                                    Lanes{size.x, size.x, size.y, size.y});
    const Lanes across = t - 1, down = 1 - t;
    const float left = across[0], right = across[1], top = down[2], bottom = down[3];
    emit(s, {left, top}, {right, top}, {right, bottom}, {left, bottom}, rgba(color));
}

// Linear search: sprite palettes hold a handful of letters.
const PaletteEntry* find(Palette palette, char letter) {
    for (const PaletteEntry& entry : palette) {
        if (entry.letter == letter) return &entry;
    }
    return nullptr;
}

}  // namespace

void Scene::rect(float2 position, float width, float height, float3 color, bool lit) {
    appendRect(*this, position.x, position.y, width, height, shaded(*this, color, lit, 1));
}

void Scene::shadow(float2 at, float width, float depth) {
    const float cx = at.x, cy = at.y;
    // The top, bottom and right points sit one art pixel off centre, as the sprites expect.
    const float2 left{cx - width, cy}, top{cx + 1, cy - depth}, right{cx + width, cy - 1},
        bottom{cx + 1, cy + depth};
    appendQuad(*this, left, top, right, bottom, shaded(*this, art::shadowColor, true, 1));
}

void Scene::quad(float2 a, float2 b, float2 c, float2 d, float3 color, bool lit, float alpha) {
    appendQuad(*this, a, b, c, d, shaded(*this, color, lit, alpha));
}

void Scene::stamp(Rows rows, Palette palette, float2 origin) {
    for (size_t r = 0; r < rows.size(); ++r) {
        stampRow(rows[r], palette, {origin.x, origin.y + static_cast<float>(r)});
    }
}

// Walks the runs of the row in place (the same runs chunkedPixels yields) so that stamping
// allocates nothing; characters missing from the palette are transparent but keep their width.
// Each opaque run is the rectangle rect() would draw, one pixel high. All runs of the row share
// its top and bottom, so those go through the transform once, and the runs' left and right
// edges go through it two runs at a time.
void Scene::stampRow(std::string_view row, Palette palette, float2 origin) {
    const Lanes down = clipDown(*this, Lanes{origin.y, origin.y + 1, 0, 0});
    const float top = down[0], bottom = down[1];
    auto emitRun = [&](float left, float right, Lanes color) {
        emit(*this, {left, top}, {right, top}, {right, bottom}, {left, bottom}, color);
    };
    // An opaque run waiting for a second one to share the transform.
    struct Waiting {
        float left, right;
        Lanes color;
    };
    std::optional<Waiting> waiting;
    int64_t s = 0;
    size_t i = 0;
    while (i < row.size()) {
        const char c = row[i];
        size_t end = i + 1;
        while (end < row.size() && row[end] == c) ++end;
        const auto w = static_cast<int64_t>(end - i);
        if (const PaletteEntry* entry = find(palette, c)) {
            const float left = origin.x + static_cast<float>(s);
            const float right = left + static_cast<float>(w);
            const Lanes color = rgba(shaded(*this, entry->color, true, 1));
            if (waiting) {
                const Lanes x = clipAcross(*this, Lanes{waiting->left, waiting->right, left, right});
                emitRun(x[0], x[1], waiting->color);
                emitRun(x[2], x[3], color);
                waiting.reset();
            } else {
                waiting = Waiting{left, right, color};
            }
        }
        s += w;
        i = end;
    }
    if (waiting) {
        const Lanes x = clipAcross(*this, Lanes{waiting->left, waiting->right, 0, 0});
        emitRun(x[0], x[1], waiting->color);
    }
}

}  // namespace pellmoor
