// The video file's container, chosen from the name's extension as ffmpeg users
// expect: a name that says .mkv gets Matroska, never an MP4 in disguise.
#pragma once

#include <string>

struct VideoContainer {
    const char* extension;  // ".mp4", lower case; the name's is compared case-blind
    const char* format;     // ffmpeg's -f for it
    bool movFlags;          // an ISO media file (MP4, QuickTime): takes -movflags
};

// The container the name's extension names; null for any other extension or none.
const VideoContainer* containerForName(const std::string& name);
// The extensions taken, for messages: ".mp4, .mkv or .mov".
std::string containerExtensions();
// What a FIFO or device of any name gets: MP4, fragmented since it cannot seek back.
const VideoContainer& streamContainer();
