// The window class and the event loop over the real Windows message queue.
// The queue itself orders the quit message after the waiting messages. Every
// message of the window, posted or sent by the system, reaches the one class
// procedure, which hands it to the window's handler as an event; what the
// handler leaves goes to the system's default processing.
#include "platform/event_pump.h"
#include "platform/native_window.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

// The event a message stands for; its word parameter is the event's status.
PlatformEvent eventOf(UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformEvent event;
    event.status = static_cast<int>(wParam);
    switch (message) {
        case WM_SIZE:
            event.kind = EventKind::Resized;
            event.width = LOWORD(lParam);
            event.height = HIWORD(lParam);
            break;
        case WM_ACTIVATE:
            event.kind = EventKind::Activated;
            event.minimised = HIWORD(wParam) != 0;
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
            event.kind = message == WM_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            event.key = static_cast<uint8_t>(wParam & 0xFF);
            break;
        case WM_SYSCOMMAND:
            event.kind = EventKind::SystemCommand;
            event.command = wParam == SC_SCREENSAVE     ? SystemCommand::ScreenSave
                            : wParam == SC_MONITORPOWER ? SystemCommand::MonitorPower
                                                        : SystemCommand::Other;
            break;
        case WM_LBUTTONDOWN: event.kind = EventKind::LeftButtonDown; break;
        case WM_CLOSE: event.kind = EventKind::Close; break;
        case WM_QUIT: event.kind = EventKind::Quit; break;
        default: event.kind = EventKind::Other; break;
    }
    return event;
}

WIN32_SYSTEM_ENTRY LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (pumpHasHandler() && pumpDeliver(eventOf(message, wParam, lParam))) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HINSTANCE win32Instance() { return GetModuleHandleA(nullptr); }

bool nativeRegisterClass() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;  // own DC: the GL context keeps its surface
    windowClass.lpfnWndProc = classProcedure;
    windowClass.hInstance = win32Instance();
    windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = win32ClassName;
    return RegisterClassA(&windowClass) != 0;
}

bool nativeUnregisterClass() { return UnregisterClassA(win32ClassName, win32Instance()) != 0; }

bool platformNextEvent(PlatformEvent* out) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    *out = eventOf(message.message, message.wParam, message.lParam);
    if (message.message != WM_QUIT) {
        // Key presses also become character messages, as a Windows program expects.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void platformPostQuit(int exitCode) { PostQuitMessage(exitCode); }
