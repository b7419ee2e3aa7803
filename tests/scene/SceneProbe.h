#pragma once
// Reads a scene's vertex list back into viewport pixels, rects and text-art rows, so scene
// tests can state what they expect in the art's own pixels; and the small worlds and cameras
// the world scene tests compose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Scene.h"

namespace pellmoor {

// With a 256-pixel square viewport, artScale 1 and artAnchor 0, whole and half art pixels map
// to clip space and back exactly, so art pixels read back as viewport pixels.
inline constexpr PellmoorViewport square{{256, 256}};
inline constexpr float3 noon{1, 1, 1};
inline constexpr float3 night{0.43f, 0.51f, 0.76f};

// A 512 x 512 viewport at scale 1: the same exact round trip with room for the tall trees.
inline Scene blankScene(float3 light = noon) { return Scene(light, PellmoorViewport{{512, 512}}); }

// From clip space back to viewport pixels.
inline float2 pixelOf(const Vertex& v, const Scene& s) {
    return {(v.position.x + 1) / 2 * s.viewport.size.x, (1 - v.position.y) / 2 * s.viewport.size.y};
}

inline float3 rgb(const Vertex& v) { return {v.color.x, v.color.y, v.color.z}; }

// One primitive (six vertices) read back as a box: corners p0 and p2 and its colour.
struct Box {
    float x, y, w, h;
    float3 color;
    friend bool operator==(const Box&, const Box&) = default;
};

// The boxes of every primitive after the first `skip` ones, in drawing order.
inline std::vector<Box> boxesOf(const Scene& s, size_t skip = 0) {
    std::vector<Box> out;
    for (size_t i = skip * 6; i + 6 <= s.vertices.size(); i += 6) {
        const float2 a = pixelOf(s.vertices[i], s);
        const float2 c = pixelOf(s.vertices[i + 2], s);
        out.push_back({a.x, a.y, c.x - a.x, c.y - a.y, rgb(s.vertices[i])});
    }
    return out;
}

// Turns the drawn boxes after the sprite's shadow (the first primitive) back into text-art
// rows relative to `origin`, one character per art pixel, naming each pixel by the palette
// letter of its colour ('?' for a colour not in the palette, '#' where two boxes overlap).
// Rows end at their last drawn pixel.
inline std::vector<std::string> pictureOf(const Scene& s, Palette palette, float2 origin) {
    std::vector<std::string> rows;
    for (const Box& b : boxesOf(s, 1)) {
        EXPECT_FLOAT_EQ(b.h, 1) << "every sprite pixel row is one art pixel high";
        const auto row = static_cast<long>(std::lround(b.y - origin.y));
        const auto from = static_cast<long>(std::lround(b.x - origin.x));
        const auto to = static_cast<long>(std::lround(b.x + b.w - origin.x));
        if (row < 0 || from < 0) {
            ADD_FAILURE() << "pixel above or left of the origin at " << b.x << ", " << b.y;
            continue;
        }
        char letter = '?';
        for (const PaletteEntry& e : palette) {
            if (e.color == b.color) letter = e.letter;
        }
        if (rows.size() <= static_cast<size_t>(row)) rows.resize(row + 1);
        std::string& line = rows[row];
        if (line.size() < static_cast<size_t>(to)) line.resize(to, ' ');
        for (long x = from; x < to; ++x) line[x] = line[x] == ' ' ? letter : '#';
    }
    return rows;
}

// For each text-art row: its first drawn column and its length, from the row texts.
struct RowExtent {
    int first;
    int length;
};

// Rows drawn from `origin`: each row's pixels start at its first column and end at its length.
inline void expectRowExtents(const std::vector<Box>& boxes, float2 origin,
                             const std::vector<RowExtent>& rows) {
    for (const Box& b : boxes) {
        EXPECT_EQ(b.h, 1);
        EXPECT_GE(b.y, origin.y);
        EXPECT_LT(b.y, origin.y + static_cast<float>(rows.size()));
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        float left = 1e9f, right = -1e9f;
        for (const Box& b : boxes) {
            if (b.y != origin.y + static_cast<float>(r)) continue;
            left = std::min(left, b.x);
            right = std::max(right, b.x + b.w);
        }
        EXPECT_EQ(left - origin.x, rows[r].first) << "row " << r;
        EXPECT_EQ(right - origin.x, rows[r].length) << "row " << r;
    }
}

// ---- World scenes ----------------------------------------------------------------------------

// A world with no hares and the player standing at `player`.
inline World quietWorld(int64_t minute, float2 player) {
    World w;
    w.minute = minute;
    w.position = player;
    w.hares.animals.clear();
    return w;
}

// A camera whose centre shows `c` at the player anchor of the standard viewport.
inline Camera cameraOn(Cell c) {
    return {Camera::project(centre(c), World::elevation(centre(c))), PellmoorViewport::standard()};
}

}  // namespace pellmoor
