// What the Win32 backend's files share: the module instance, the class name and
// the one display state that every way out of the process restores.
#pragma once

#include <windows.h>

inline constexpr const char* win32ClassName = "isoline";

HINSTANCE win32Instance();
// Puts the desktop back as it was found (display mode, cursor); safe to call twice.
void win32RestoreDesktop();
