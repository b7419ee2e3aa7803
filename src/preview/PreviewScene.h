#pragma once
#include <cstdint>

#include "preview/Preview.h"
#include "scene/Scene.h"

namespace pellmoor {

// The artist views as scenes: the scale study when it is open, otherwise the growth study.
Scene previewScene(const ArtPreview& preview);
// The scale study alone, under a lighting, with the hare at `frame` of its animation.
Scene scaleStudyScene(const ScalePreview& scalePreview, PreviewLighting lighting, int64_t frame);

}  // namespace pellmoor
