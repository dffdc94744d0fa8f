// Where the picture sits in a page: the 4:3 canvas as large as the page allows,
// centred on black, with a drawing buffer of one pixel per device pixel so that
// the picture is drawn at the screen's own resolution. Pure arithmetic, no DOM:
// the web backend and its native test share it.
#pragma once

struct CanvasFit {
    int width = 640, height = 480;           // the drawing buffer in device pixels, exactly 4:3
    double cssWidth = 640, cssHeight = 480;  // its size on the page in CSS pixels: the buffer / devicePixelRatio
                                             // (smaller only when the smallest buffer is larger than the page)
};

// The canvas for a page (its viewport) of pageWidth x pageHeight CSS pixels at
// devicePixelRatio device pixels per CSS pixel (> 0): the largest 4:3 buffer of whole
// device pixels that fits (width a multiple of 4, height of 3), no smaller than
// 240 x 180 (the smallest picture the production draws; a smaller page shows it
// scaled down) and no larger than maxWidth x maxHeight (the GL's drawing limits).
CanvasFit fitCanvas(double pageWidth, double pageHeight, double devicePixelRatio, int maxWidth, int maxHeight);
