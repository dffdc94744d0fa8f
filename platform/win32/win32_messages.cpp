// The window class and the message loop over the real Windows message queue.
// The queue itself orders the quit message after the waiting messages; the
// registered procedure is kept by the shared pump, which every message that
// DispatchMessage delivers reaches through one window procedure.
#include "platform/message_pump.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

WIN32_SYSTEM_ENTRY LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!pumpHasProcedure()) return DefWindowProcA(window, message, wParam, lParam);
    return pumpDispatch({reinterpret_cast<PlatformWindow*>(window), message, wParam, lParam});
}

}  // namespace

HINSTANCE win32Instance() { return GetModuleHandleA(nullptr); }

bool platformRegisterWindowClass(WindowProcedure procedure) {
    if (!procedure) return false;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;  // own DC: the GL context keeps its surface
    windowClass.lpfnWndProc = classProcedure;
    windowClass.hInstance = win32Instance();
    windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = win32ClassName;
    if (!RegisterClassA(&windowClass)) return false;
    if (!pumpRegister(procedure)) {
        UnregisterClassA(win32ClassName, win32Instance());
        return false;
    }
    return true;
}

bool platformUnregisterWindowClass() {
    pumpUnregister();
    return UnregisterClassA(win32ClassName, win32Instance()) != 0;
}

bool platformPeekMessage(WindowMessage* out) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    // Key presses also become character messages, as a Windows program expects.
    if (message.message != WM_QUIT) TranslateMessage(&message);
    *out = {reinterpret_cast<PlatformWindow*>(message.hwnd), message.message, message.wParam, message.lParam};
    return true;
}

intptr_t platformDispatchMessage(const WindowMessage& message) {
    MSG native = {};
    native.hwnd = reinterpret_cast<HWND>(message.window);
    native.message = message.message;
    native.wParam = message.wParam;
    native.lParam = message.lParam;
    return DispatchMessageA(&native);
}

intptr_t platformDefaultWindowProcedure(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProcA(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

void platformPostQuitMessage(int exitCode) { PostQuitMessage(exitCode); }
