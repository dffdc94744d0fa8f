// Pieces the web backend's files share.
#pragma once

#include "platform/platform.h"

// The DOM's events for the window: listened to from the window's creation to its
// destruction; each event the production hears waits in the backend's queue.
void webStartListening();
void webStopListening();
// Queues an event for platformNextEvent.
void webQueueEvent(const PlatformEvent& event);

// The window asked for full screen (the page's script requests it in a gesture).
bool webFullscreenAsked();
// The page is in full screen now.
bool webInFullscreen();
// Sets the canvas's drawing buffer to fit the page again (when it follows the page);
// true when its size changed, with the new size.
bool webRefitCanvas(int* width, int* height);
