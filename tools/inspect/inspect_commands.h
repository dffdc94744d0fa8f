// The inspector's commands: each takes its arguments after the command name and
// returns the exit status, one set for all of them (the --help lists it).
#pragma once

#include <vector>

constexpr int inspectUsageError = 1;   // bad arguments: unknown command, not a number, a negative time
constexpr int inspectCannotDraw = 2;   // no headless GL context
constexpr int inspectCannotWrite = 3;  // an output folder or file, or standard output, cannot be written

int inspectChannels(int argc, char** argv);     // inspect_textures.cpp
int inspectTextures(int argc, char** argv);     // inspect_textures.cpp
int inspectCases(int argc, char** argv);        // inspect_geometry.cpp
int inspectMeshes(int argc, char** argv);       // inspect_geometry.cpp
int inspectTimeline(int argc, char** argv);     // inspect_timeline.cpp
int inspectFieldObject(int argc, char** argv);  // inspect_behaviours.cpp
int inspectObjects(int argc, char** argv);      // inspect_behaviours.cpp
int inspectPages(int argc, char** argv);        // inspect_pages.cpp

// True when the arguments ask for --help (or -h).
bool inspectWantsHelp(int argc, char** argv);
// A whole argument as whole hundredths of a second (digits only); false for anything
// else, a fraction too: "95.5" would be a hundredth and a half, not 95.5 s.
bool inspectParseHundredths(const char* text, float* out);
// Every argument from first on as a time (clock units, whole hundredths of a second,
// 0 or more) into times; false after a message on stderr (none given, one that is not
// a whole number of hundredths, or a negative one).
bool inspectParseTimes(const char* command, int argc, char** argv, int first, std::vector<float>* times);
// A dump command's arguments, DIR [--overwrite]: creates the folder if needed (never
// its parents) and refuses one that holds anything without --overwrite. An argument
// that starts with '-' is never taken as the folder. 0, or the exit status after a
// message on stderr.
int inspectTakeFolder(const char* command, int argc, char** argv, const char** folder);
// Creates the folder if needed, never its parents; false with a message on stderr if it cannot.
bool inspectMakeFolder(const char* path);
// Writes bytes to DIR/NAME through a temporary file and a rename; false with a message on failure.
bool inspectWriteFile(const char* folder, const char* name, const void* bytes, unsigned long size);
// Flushes standard output: 0, or inspectCannotWrite with a message when it failed.
int inspectFinishOutput();
