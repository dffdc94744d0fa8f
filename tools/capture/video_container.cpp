/*
 * Finds a video container by looking a name's lower-cased extension up in one constant table;
 * callers get pointers into it, valid for the whole run.
 */
#include "tools/capture/video_container.h"

#include <cctype>

namespace {

// The order matters: streamContainer() returns the first row, and messages list the rows as they
// stand.
const VideoContainer containers[] = {
    {".mp4", "mp4", true},
    {".mkv", "matroska", false},
    {".mov", "mov", true},
};

}  // namespace

const VideoContainer* containerForName(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.rfind('.');
    // A dot before the last slash is a folder's: out.d/clip has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    std::string extension = name.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const VideoContainer& c : containers) {
        if (extension == c.extension) return &c;
    }
    return nullptr;
}

std::string containerExtensions() {
    std::string text;
    const size_t count = sizeof containers / sizeof containers[0];
    for (size_t i = 0; i < count; i++) {
        if (i > 0) text += i + 1 == count ? " or " : ", ";
        text += containers[i].extension;
    }
    return text;
}

const VideoContainer& streamContainer() { return containers[0]; }
