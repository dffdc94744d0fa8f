// Yes/No questions and OK messages as SDL message boxes.
#include "platform/platform.h"

#include <SDL.h>

namespace {

Uint32 boxFlags(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Stop: return SDL_MESSAGEBOX_ERROR;
        case DialogIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
        case DialogIcon::Question:
        case DialogIcon::Information: break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

DialogAnswer platformAskYesNo(const char* text, const char* caption, DialogIcon icon) {
    // Return picks Yes and Escape picks No, as a keyboard user expects.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData box = {};
    box.flags = boxFlags(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = caption;
    box.message = text;
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return DialogAnswer::Failed;
    return pressed == 1 ? DialogAnswer::Yes : DialogAnswer::No;
}

void platformShowMessage(const char* text, const char* caption, DialogIcon icon) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
    };
    SDL_MessageBoxData box = {};
    box.flags = boxFlags(icon);
    box.title = caption;
    box.message = text;
    box.numbuttons = 1;
    box.buttons = buttons;
    int pressed = -1;
    SDL_ShowMessageBox(&box, &pressed);
}
