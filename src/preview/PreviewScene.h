#pragma once
#include <cstdint>

#include "preview/Preview.h"
#include "scene/Scene.h"

namespace pellmoor {

// The ground of both studies, by their lighting.
inline constexpr float3 previewGrass{0.37f, 0.41f, 0.27f};
inline constexpr float3 previewSnow{0.63f, 0.70f, 0.69f};

// The artist views as scenes: the scale study when it is open, otherwise the growth study.
Scene previewScene(const ArtPreview& preview);
// The scale study alone, under a lighting, with the hare at `frame` of its animation.
Scene scaleStudyScene(const ScalePreview& scalePreview, PreviewLighting lighting, int64_t frame);

}  // namespace pellmoor
