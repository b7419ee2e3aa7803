/*
 * Plain value types whose operators work component by component; only += changes its operand, the
 * others return a new value. Components default to zero, and float3 and float4 carry just part of
 * float2's arithmetic.
 */
#pragma once
// Small vectors of 32-bit floats: positions in cells or pixels, light, colours with alpha.
#include <cmath>

namespace pellmoor {

struct float2 {
    float x = 0, y = 0;
    friend constexpr float2 operator+(float2 a, float2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr float2 operator-(float2 a, float2 b) { return {a.x - b.x, a.y - b.y}; }
    // An element-wise product, not a dot product: (2, 3) * (4, 5) gives (8, 15).
    friend constexpr float2 operator*(float2 a, float2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr float2 operator/(float2 a, float2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr float2 operator*(float2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr float2 operator*(float s, float2 a) { return {s * a.x, s * a.y}; }
    constexpr float2& operator+=(float2 b) { x += b.x; y += b.y; return *this; }
    // Compares exactly, without tolerance, so a NaN component makes a vector unequal even to
    // itself. The defaulted equality of Hare includes its position through this.
    friend constexpr bool operator==(float2, float2) = default;
};

// The length of a way, in its own units.
inline float length(float2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

struct float3 {
    float x = 0, y = 0, z = 0;
    friend constexpr float3 operator*(float3 a, float3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend constexpr float3 operator*(float3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(float3, float3) = default;
};

struct float4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend constexpr bool operator==(float4, float4) = default;
};

}  // namespace pellmoor
