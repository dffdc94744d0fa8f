#include "music/file_callbacks.h"
#include "music/state.h"

#include <cstring>

void setFileCallbacks(FileOpen open, FileClose close, FileRead read, FileSeek seek, FileTell tell) {
    if (open && close && read && seek && tell)
        fileCallbacks = {open, close, read, seek, tell};
    else
        fileCallbacks = {};
}

bool fileCallbacksRegistered() { return fileCallbacks.open != nullptr; }

void setMemoryModule(const uint8_t* data, int32_t size) {
    memoryModuleData = data;
    memoryModuleSize = data && size > 0 ? size : 0;
}

void* memOpen(const char*) {
    memoryModuleFile.size = memoryModuleSize;
    memoryModuleFile.position = 0;
    memoryModuleFile.data = memoryModuleData;
    return &memoryModuleFile;
}

void memClose(void*) {}

int32_t memRead(void* buffer, int32_t count, void* handle) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    if (count < 0) count = 0;
    if (static_cast<int64_t>(file->position) + count >= file->size) count = file->size - file->position;
    if (count > 0) std::memcpy(buffer, file->data + file->position, static_cast<size_t>(count));
    file->position += count;
    return count;
}

void memSeek(void* handle, int32_t offset, int32_t mode) {
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    int64_t position = file->position;
    if (mode == 0) position = offset;
    else if (mode == 1) position += offset;
    else if (mode == 2) position = static_cast<int64_t>(file->size) + offset;
    if (position < 0) position = 0;
    if (position > file->size) position = file->size;
    file->position = static_cast<int32_t>(position);
}

int32_t memTell(void* handle) { return static_cast<MemoryFile*>(handle)->position; }

int32_t fileRead(FileHandle* file, void* buffer, int32_t count) {
    if (!file || !file->handle || !fileCallbacks.read) return 0;
    return fileCallbacks.read(buffer, count, file->handle);
}

void fileSeek(FileHandle* file, int32_t offset, int32_t mode) {
    if (file && file->handle && fileCallbacks.seek) fileCallbacks.seek(file->handle, offset, mode);
}

int32_t fileTell(FileHandle* file) {
    if (!file || !file->handle || !fileCallbacks.tell) return 0;
    return fileCallbacks.tell(file->handle);
}
