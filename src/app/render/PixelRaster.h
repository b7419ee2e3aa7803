#pragma once
// The pixel-perfect picture's geometry: the scene drawn at its own raster, one raster pixel
// per art pixel, then enlarged by a whole factor so that every art pixel is an exact square.
// Plain arithmetic, no GL.
namespace pellmoor {

struct PixelRaster {
    int width = 0, height = 0;  // art pixels: the picture's size, rounded up
    int factor = 1;             // device pixels per art pixel
    // Maps the scene's clip space onto the raster so that it still spans exactly the window:
    // clip' = clip * scale + offset. The part pixel left over lies past the right and top...
    float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    // ...and the enlarged raster is placed with its top left on the window's: its bottom row
    // starts this many device rows below the window's bottom (zero or less).
    int bottom = 0;
};

// The raster for a picture of deviceWidth x deviceHeight device pixels at `scale` device
// pixels per logical pixel; an art pixel is three logical pixels.
PixelRaster pixelRaster(int deviceWidth, int deviceHeight, int scale);

}  // namespace pellmoor
