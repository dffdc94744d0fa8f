// The platform in a browser page (platform/web): the production's window is the
// page's canvas with a WebGL 2 context, its events are the DOM's, its clock is the
// page's. What a program of the page (web/) sets and calls besides platform.h is
// here. The page's own script does what only a viewer's gesture may start (the
// full-screen request, the sound) and asks the full-screen question in HTML before
// the production begins, so no box ever waits in here.
//
// The page's script provides, on the module, the three functions this backend calls:
//   isolineClock()                 platformMilliseconds: the page's clock in milliseconds
//   isolineMessage(text, caption)  platformShowMessage: a message to show on the page
//   isolineExit(status)            platformExit: the production ended the program
// (a thrown ExitStatus then unwinds to the page's call into the module).
#pragma once

struct WebCanvas {
    const char* selector = "#picture";  // the canvas element, a CSS selector
    // True: the drawing buffer follows the page (webCanvasFitPage) whenever the page's
    // size or pixel ratio changes, each change a Resized event. False: it stays at the
    // window's size whatever the page (the picture is scaled on the page).
    bool followPage = true;
    // The picture stays readable after the browser has shown it (a read-back later
    // than the frame's own call); otherwise the browser may clear it once shown.
    bool preserveDrawingBuffer = false;
};

// How the next window's canvas behaves. Precondition: no window is open.
void webDescribeCanvas(const WebCanvas& canvas);
// The drawing buffer the canvas gets from the page as it is now: the 4:3 picture as
// large as the page allows, a buffer pixel per device pixel (platform/web/canvas_fit.h).
void webCanvasFitPage(int* width, int* height);
// Forgets the key presses and clicks that came while no run went on (between a
// run's end and the next run), so that an Escape on the end card does not end the
// next run; waiting resizes stay.
void webDropInput();
