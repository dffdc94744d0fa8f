// The records of the loader's file access: the five file routines' types and the
// registered set of them, the memory file, and the player's handle of an opened
// file. Records only; the routines that use them are in file_callbacks.h.
#pragma once

#include <cstdint>

using FileOpen = void* (*)(const char* name);  // handle, or none on failure
using FileClose = void (*)(void* handle);
using FileRead = int32_t (*)(void* buffer, int32_t count, void* handle);  // bytes copied
using FileSeek = void (*)(void* handle, int32_t offset, int32_t mode);    // 0 start, 1 current, 2 end
using FileTell = int32_t (*)(void* handle);

struct FileCallbacks {
    FileOpen open;
    FileClose close;
    FileRead read;
    FileSeek seek;
    FileTell tell;
};

struct MemoryFile {
    int32_t size;      // bytes of the module
    int32_t position;  // 0..size
    const uint8_t* data;
};

// The player's record of an opened file; reads go through the registered routines.
struct FileHandle {
    void* handle;  // none: reads return 0, seeks and tells do nothing
};
