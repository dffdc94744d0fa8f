// Events as a backend makes them, with the exit-status word each one carries
// (PlatformEvent::status): the word parameter of the window message it stands
// for, so that the loop's status after Escape is the same on every backend.
// For the SDL and headless backends and for tests' scripts; the Windows backend
// takes the words from the real messages.
#pragma once

#include "platform/platform.h"

inline PlatformEvent eventOf(EventKind kind, int status = 0) {
    PlatformEvent event;
    event.kind = kind;
    event.status = status;
    return event;
}
// A resize carries its size in the message's other word: its own word is 0.
inline PlatformEvent resizedEvent(int width, int height) {
    PlatformEvent event = eventOf(EventKind::Resized);
    event.width = width;
    event.height = height;
    return event;
}
// The activation word: 1 = active in its low half, minimised in its high half.
inline PlatformEvent activatedEvent(bool minimised) {
    PlatformEvent event = eventOf(EventKind::Activated, minimised ? 0x10000 : 1);
    event.minimised = minimised;
    return event;
}
// A key's word is its virtual-key code.
inline PlatformEvent keyEvent(bool down, uint8_t key) {
    PlatformEvent event = eventOf(down ? EventKind::KeyDown : EventKind::KeyUp, key);
    event.key = key;
    return event;
}
// The command's word, as the system sends it.
inline PlatformEvent systemCommandEvent(SystemCommand command) {
    PlatformEvent event = eventOf(EventKind::SystemCommand);
    event.command = command;
    event.status = command == SystemCommand::ScreenSave     ? 0xF140
                   : command == SystemCommand::MonitorPower ? 0xF170
                                                            : 0xF000;
    return event;
}
// A click's word says which buttons are down: the left one, 1.
inline PlatformEvent leftClickEvent() { return eventOf(EventKind::LeftButtonDown, 1); }
