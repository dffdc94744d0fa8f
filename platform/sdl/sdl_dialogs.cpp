// Yes/No questions and OK messages as SDL message boxes.
//
// A box waits inside SDL and cannot poll: an interrupt while it is shown ends the
// process at once with its status (platform/interrupts.h), as platform.h promises.
//
// On X11, SDL shows a message box in a child process of its own (a fork) and
// waits for it. Were the program ended by a signal meanwhile, that child would
// keep the box on screen with nobody waiting for it: a fork made while a box is
// being shown asks the kernel to end the child when its parent goes.
#include "platform/interrupts.h"
#include "platform/platform.h"

#include <SDL.h>

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t showingBox = 0;
pid_t boxParent = 0;

void forkedForBox() {
    if (!showingBox) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxParent) _exit(0);  // the parent went before the request took hold
}

// Shows the box with its child process tied to this one: the button id pressed, or
// -1 when no box could be shown.
int showBox(const char* text, const char* caption, Uint32 flags, const SDL_MessageBoxButtonData* buttons, int count) {
    static bool hooked = false;
    if (!hooked) hooked = pthread_atfork(nullptr, nullptr, forkedForBox) == 0;
    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.title = caption;
    box.message = text;
    box.numbuttons = count;
    box.buttons = buttons;
    int pressed = -1;
    boxParent = getpid();
    platformExitOnInterrupt(true);
    showingBox = 1;
    const int result = SDL_ShowMessageBox(&box, &pressed);
    showingBox = 0;
    platformExitOnInterrupt(false);
    return result == 0 ? pressed : -1;
}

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
    const int pressed = showBox(text, caption, boxFlags(icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, buttons, 2);
    if (pressed < 0) return DialogAnswer::Failed;
    return pressed == 1 ? DialogAnswer::Yes : DialogAnswer::No;
}

void platformShowMessage(const char* text, const char* caption, DialogIcon icon) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
    };
    showBox(text, caption, boxFlags(icon), buttons, 1);
}
