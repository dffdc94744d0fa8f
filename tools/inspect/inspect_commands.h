// The inspector's commands: each takes its arguments after the command name and
// returns the exit status (0 done, 1 usage error, other values as the command says).
#pragma once

int inspectChannels(int argc, char** argv);  // inspect_textures.cpp
int inspectTextures(int argc, char** argv);  // inspect_textures.cpp
int inspectCases(int argc, char** argv);     // inspect_geometry.cpp
int inspectMeshes(int argc, char** argv);    // inspect_geometry.cpp
int inspectPages(int argc, char** argv);     // inspect_pages.cpp

// Whether any argument asks for help (--help or -h).
bool inspectWantsHelp(int argc, char** argv);
// Creates the folder (and its parents) if needed; false with a message on stderr if it cannot.
bool inspectMakeFolder(const char* path);
// Writes bytes to DIR/NAME through a temporary file and a rename; false with a message on failure.
bool inspectWriteFile(const char* folder, const char* name, const void* bytes, unsigned long size);
