/*
 * Holds the set of file routines the loader reads through and implements one such set over a block
 * of memory. Registration, the module's address and size, and the open memory file all live in
 * mainThreadMusicState. fileRead, fileSeek and fileTell pass a call on to the registered routines,
 * while the mem functions work on the MemoryFile that memOpen returns. setMemoryModule must run
 * before memOpen, which copies the address and size.
 */
#include "music/file_callbacks.h"
#include "music/state.h"

#include <cstring>

void setFileCallbacks(FileOpen open, FileClose close, FileRead read, FileSeek seek, FileTell tell) {
    if (open && close && read && seek && tell)
        mainThreadMusicState.fileCallbacks = {open, close, read, seek, tell};
    else
        mainThreadMusicState.fileCallbacks = {};
}

// Testing open alone is enough, because setFileCallbacks stores either all five routines or none.
bool fileCallbacksRegistered() { return mainThreadMusicState.fileCallbacks.open != nullptr; }

void setMemoryModule(const uint8_t* data, int32_t size) {
    mainThreadMusicState.memoryModuleData = data;
    mainThreadMusicState.memoryModuleSize = data && size > 0 ? size : 0;
}

// There is one memory file, so a second open rewinds the handle given out by the first.
void* memOpen(const char*) {
    MainThreadMusicState& main = mainThreadMusicState;
    main.memoryModuleFile.size = main.memoryModuleSize;
    main.memoryModuleFile.position = 0;
    main.memoryModuleFile.data = main.memoryModuleData;
    return &main.memoryModuleFile;
}

void memClose(void*) {}

int32_t memRead(void* buffer, int32_t count, void* handle) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    if (count < 0) count = 0;
    // Summed in 64 bits so a huge count cannot wrap. With size 100 and position 90, a count of 20
    // becomes 10.
    if (static_cast<int64_t>(file->position) + count >= file->size) count = file->size - file->position;
    if (count > 0) std::memcpy(buffer, file->data + file->position, static_cast<size_t>(count));
    file->position += count;
    return count;
}

void memSeek(void* handle, int32_t offset, int32_t mode) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    int64_t position = file->position;
    if (mode == 0)
        position = offset;
    else if (mode == 1)
        position += offset;
    else if (mode == 2)
        position = static_cast<int64_t>(file->size) + offset;
    if (position < 0) position = 0;
    if (position > file->size) position = file->size;
    file->position = static_cast<int32_t>(position);
}

int32_t memTell(void* handle) { return static_cast<MemoryFile*>(handle)->position; }

int32_t fileRead(FileHandle* file, void* buffer, int32_t count) {
    const FileCallbacks& callbacks = mainThreadMusicState.fileCallbacks;
    if (!file || !file->handle || !callbacks.read) return 0;
    return callbacks.read(buffer, count, file->handle);
}

void fileSeek(FileHandle* file, int32_t offset, int32_t mode) {
    const FileCallbacks& callbacks = mainThreadMusicState.fileCallbacks;
    if (file && file->handle && callbacks.seek) callbacks.seek(file->handle, offset, mode);
}

int32_t fileTell(FileHandle* file) {
    const FileCallbacks& callbacks = mainThreadMusicState.fileCallbacks;
    if (!file || !file->handle || !callbacks.tell) return 0;
    return callbacks.tell(file->handle);
}
