// Yes/No questions and OK messages as Windows message boxes with no owner.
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
    switch (MessageBoxA(nullptr, text, caption, MB_YESNO | iconFlag(icon))) {
        case IDYES: return DialogAnswer::Yes;
        case IDNO: return DialogAnswer::No;
        // MessageBoxA returns 0 when it fails, which stays distinct from No.
        default: return DialogAnswer::Failed;
    }
}

void platformShowMessage(const char* text, const char* caption, DialogIcon icon) {
    MessageBoxA(nullptr, text, caption, MB_OK | iconFlag(icon));
}
