// How the loader reads a module: five registered file routines, and a memory
// file that serves a module held in memory (the embedded one, or a file a tool
// has read) through them. The player's own: other folders hand their bytes to
// startPlayer (player_start.h), which registers these; only white-box tests call them.
#pragma once

#include "music/file_records.h"

#include <cstdint>

// Registers all five routines; if any is missing, all five are cleared.
void setFileCallbacks(FileOpen open, FileClose close, FileRead read, FileSeek seek, FileTell tell);
bool fileCallbacksRegistered();
// The registered routines and the memory file's state are in music/state.h.

// The bytes memOpen serves from its next open on (startPlayer names the caller's).
void setMemoryModule(const uint8_t* data, int32_t size);

void* memOpen(const char* name);                             // ignores the name; rewinds the memory file
void memClose(void* handle);                                 // does nothing
int32_t memRead(void* buffer, int32_t count, void* handle);  // copies at most the bytes left
void memSeek(void* handle, int32_t offset, int32_t mode);    // result limited to 0..size
int32_t memTell(void* handle);

// Reads, seeks and tells on an opened file through the registered routines.
int32_t fileRead(FileHandle* file, void* buffer, int32_t count);
void fileSeek(FileHandle* file, int32_t offset, int32_t mode);
int32_t fileTell(FileHandle* file);
