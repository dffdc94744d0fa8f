// What the Win32 backend's files share: the module instance, the class name and
// the one display state that every way out of the process restores.
#pragma once

#include <windows.h>

inline constexpr const char* win32ClassName = "isoline";

// Every function that the system or the C run-time calls (a thread's entry, a window
// procedure, an exit handler) begins with this. 32-bit Windows promises such a call
// only a 4-byte-aligned stack, and GCC's i686 code assumes 16 bytes on entry and keeps
// SSE2 values in 16-byte-aligned stack slots: the entry realigns its own stack, and
// all it calls then has the alignment it assumes. On x86-64 the ABI gives 16 bytes.
#if defined(__i386__)
#define WIN32_SYSTEM_ENTRY __attribute__((force_align_arg_pointer))
#else
#define WIN32_SYSTEM_ENTRY
#endif

HINSTANCE win32Instance();
// Puts the desktop back as it was found (display mode, cursor); safe to call twice.
void win32RestoreDesktop();
