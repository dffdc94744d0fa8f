// Yes/No questions and OK messages as Windows message boxes with no owner. A box
// waits inside the system and cannot poll: an interrupt while it is shown ends the
// process at once with its status (platform/interrupts.h), as platform.h promises.
#include "platform/interrupts.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

// Maps the icon to a flag that is OR-ed with the button flags of MessageBoxA, which blocks the
// calling thread until the box closes.
UINT iconFlag(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Question: return MB_ICONQUESTION;
        case DialogIcon::Information: return MB_ICONINFORMATION;
        case DialogIcon::Exclamation: return MB_ICONEXCLAMATION;
        case DialogIcon::Stop: return MB_ICONSTOP;
    }
    // A value outside the four cases adds no bits, so the box has no icon.
    return 0;
}

}  // namespace

DialogAnswer platformAskYesNo(const char* text, const char* caption, DialogIcon icon) {
    platformExitOnInterrupt(true);
    const int pressed = MessageBoxA(nullptr, text, caption, MB_YESNO | iconFlag(icon));
    platformExitOnInterrupt(false);
    switch (pressed) {
        case IDYES: return DialogAnswer::Yes;
        case IDNO: return DialogAnswer::No;
        default: return DialogAnswer::Failed;
    }
}

void platformShowMessage(const char* text, const char* caption, DialogIcon icon) {
    platformExitOnInterrupt(true);
    MessageBoxA(nullptr, text, caption, MB_OK | iconFlag(icon));
    platformExitOnInterrupt(false);
}
