// Where the 4:3 picture sits in the window. By default it fills the drawable, and a
// resized window stretches it (the viewport follows the client size). A size of
// another shape asked for up front (--size) centres the largest 4:3 picture in it,
// with black bars beside or above and below.
#pragma once

struct PictureRect {
    int x, y, width, height;  // GL window pixels, y up from the bottom
};

// The largest 4:3 rectangle centred in a drawable of width by height.
PictureRect centredPicture(int width, int height);
// Places the picture centred in a drawable of width by height (placePicture).
void fitPicture(int width, int height);
// A new client size from the window procedure: the viewport follows it (the whole
// drawable), unless the size is the one the picture was centred in (a size message
// that changes nothing keeps the bars).
void resizePicture(int width, int height);
// Clears the bars beside the picture to black after a frame; nothing when the
// picture fills the drawable.
void paintPictureBars();
