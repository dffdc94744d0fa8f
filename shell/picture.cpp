/*
 * Fits the 4:3 picture into the drawable and blackens what it leaves free. fitPicture records the
 * size and whether bars are needed in shellState; resizePicture and paintPictureBars go by that
 * record, and a resize to another size ends the bars until fitPicture runs again.
 */
#include "shell/picture.h"

#include "render/render.h"
#include "shell/state.h"
#include "timeline/views.h"

PictureRect centredPicture(int width, int height) {
    // Cross-multiplied to compare shapes without rounding: 1280x720 gives 3840 > 2880, so w is 960
    // and x 160. Exactly 4:3 falls through and fills the drawable.
    if (width * 3 > height * 4) {
        const int w = height * 4 / 3;
        return PictureRect{(width - w) / 2, 0, w, height};
    }
    const int h = width * 3 / 4;
    return PictureRect{0, (height - h) / 2, width, h};
}

void fitPicture(int width, int height) {
    const PictureRect p = centredPicture(width, height);
    placePicture(p.x, p.y, p.width, p.height);
    shellState.drawableWidth = width;
    shellState.drawableHeight = height;
    shellState.letterboxed = p.width != width || p.height != height;
}

void resizePicture(int width, int height) {
    if (shellState.letterboxed && width == shellState.drawableWidth && height == shellState.drawableHeight) return;
    resizeViewport(width, height);
    shellState.drawableWidth = width;
    shellState.drawableHeight = height;
    shellState.letterboxed = false;
}

void paintPictureBars() {
    if (!shellState.letterboxed) return;
    const PictureRect p = centredPicture(shellState.drawableWidth, shellState.drawableHeight);
    // The two bars: left and right of the picture, or below and above it.
    const PictureRect bars[2] = {
        p.x > 0 ? PictureRect{0, 0, p.x, p.height} : PictureRect{0, 0, p.width, p.y},
        p.x > 0 ? PictureRect{p.x + p.width, 0, shellState.drawableWidth - p.x - p.width, p.height}
                : PictureRect{0, p.y + p.height, p.width, shellState.drawableHeight - p.y - p.height},
    };
    // The scissor confines renderClear to one bar; renderFrame switches it off before clearing its
    // frame.
    renderEnable(RenderSwitch::ScissorTest);
    renderClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    for (const PictureRect& bar : bars) {
        renderScissor(bar.x, bar.y, bar.width, bar.height);
        renderClear(RenderColourBuffer);
    }
}
