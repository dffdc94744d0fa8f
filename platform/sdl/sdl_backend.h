// Pieces the SDL backend's files share.
#pragma once

struct NativeWindow;

// Starts SDL's video subsystem once; false when there is no display.
bool sdlEnsureVideo();
// The production's window, or none.
NativeWindow* sdlCurrentWindow();
