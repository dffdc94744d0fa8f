#include "platform/web/canvas_fit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int smallestUnits = 60;  // 240 x 180 in units of 4 x 3 pixels
}

CanvasFit fitCanvas(double pageWidth, double pageHeight, double devicePixelRatio, int maxWidth, int maxHeight) {
    // The picture in whole units of 4 x 3 device pixels, so that it is 4:3 to the pixel.
    // A page's size times its ratio is a whole number of device pixels or just below
    // one (1279.9999 for 1280): the small allowance keeps that pixel.
    const double deviceWidth = std::floor(pageWidth * devicePixelRatio + 1e-6);
    const double deviceHeight = std::floor(pageHeight * devicePixelRatio + 1e-6);
    const double fitting = std::min(std::floor(deviceWidth / 4), std::floor(deviceHeight / 3));
    const int largest = std::min(maxWidth / 4, maxHeight / 3);
    const int units = std::max(smallestUnits, std::min(largest, static_cast<int>(std::max(0.0, fitting))));
    CanvasFit fit;
    fit.width = units * 4;
    fit.height = units * 3;
    // A buffer pixel per device pixel, unless the smallest buffer is larger than the
    // page: then it is scaled down into the page.
    const double scale =
        fitting < smallestUnits ? std::min(pageWidth / fit.width, pageHeight / fit.height) : 1.0 / devicePixelRatio;
    fit.cssWidth = fit.width * scale;
    fit.cssHeight = fit.height * scale;
    return fit;
}
