// Where the production's picture sits in a captured frame and how the drawn
// pixels become the frame's: the picture keeps its 4:3 shape, centred between
// black bars when the frame has another, and may be drawn at N times its size
// and filtered down. Pure arithmetic on pixel arrays, no GL: the tool and its
// tests share it.
#pragma once

#include <cstdint>

struct PictureLayout {
    int width = 640, height = 480;                // the frame
    int pictureWidth = 640, pictureHeight = 480;  // the 4:3 picture inside it
    int left = 0, top = 0;                        // its top left corner in the frame
    int supersample = 1;                          // drawn at supersample times the picture's size
    int drawnWidth() const { return pictureWidth * supersample; }
    int drawnHeight() const { return pictureHeight * supersample; }
};

// The largest 4:3 picture (to the nearest pixel) that fits width x height, centred.
PictureLayout layoutPicture(int width, int height, int supersample);

// The drawn RGBA pixels (rows from the bottom, as glReadPixels gives them) to the
// frame's RGB rows from the top, with the bars black. Each supersample x
// supersample block is averaged in linear light: an edge half covered by a bright
// object keeps half its light, as it would on a finer screen, where averaging the
// sRGB codes darkens every edge and thins bright lines.
void composeFrame(const PictureLayout& layout, const uint8_t* drawnRgba, uint8_t* rgb);
