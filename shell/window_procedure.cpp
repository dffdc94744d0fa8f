// The window procedure and the viewport that follows the window's size.
#include "shell/window.h"

#include "shell/picture.h"
#include "shell/state.h"

bool windowProc(const PlatformEvent& event) {
    switch (event.kind) {
        case EventKind::Resized: resizePicture(event.width, event.height); return true;
        case EventKind::Activated: shellState.active = !event.minimised; return true;
        case EventKind::Close: platformPostQuit(0); return true;
        case EventKind::KeyDown: shellState.keys[event.key] = true; return true;
        case EventKind::KeyUp: shellState.keys[event.key] = false; return true;
        case EventKind::SystemCommand:
            // Swallowed: no screen saver and no monitor power-down while the production runs.
            return event.command != SystemCommand::Other;
        case EventKind::LeftButtonDown:
            if (shellState.fullscreen) platformPostQuit(0);
            return true;
        case EventKind::Quit:
        case EventKind::Other: break;
    }
    return false;
}
