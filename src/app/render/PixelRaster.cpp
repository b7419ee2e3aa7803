#include "app/render/PixelRaster.h"

#include <algorithm>

#include "view/Camera.h"

namespace pellmoor {

PixelRaster pixelRaster(int deviceWidth, int deviceHeight, int scale) {
    PixelRaster raster;
    raster.factor = PellmoorViewport::pointsPerPixel * std::max(scale, 1);
    const int k = raster.factor;
    raster.width = std::max((deviceWidth + k - 1) / k, 1);
    raster.height = std::max((deviceHeight + k - 1) / k, 1);
    // The picture's own size in art pixels, fractional, against the whole raster's.
    raster.scaleX = static_cast<float>(deviceWidth) / static_cast<float>(k * raster.width);
    raster.scaleY = static_cast<float>(deviceHeight) / static_cast<float>(k * raster.height);
    // Left edge on the raster's left, top edge on the raster's top.
    raster.offsetX = raster.scaleX - 1;
    raster.offsetY = 1 - raster.scaleY;
    raster.bottom = deviceHeight - k * raster.height;
    return raster;
}

}  // namespace pellmoor
