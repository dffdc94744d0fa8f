// Files for the tools. An output is the user's: a regular file or a new name is
// written beside its destination under a temporary name and moved over it only
// when complete (a symbolic link is followed, so its target is replaced and the
// link stays); a FIFO, a character device or a socket that already exists is
// written in place and never replaced or removed; "-" is standard output. Every
// message names the output as the user gave it, never the temporary name.
// Also folders, and standard output that passes bytes through unchanged, so that
// a dump is the same bytes on every system.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct OutputFile {
    std::string name;         // as the user gave it: every message names this
    std::string destination;  // what the finished output becomes (a link resolved to its target)
    std::string temporary;    // the file being written beside destination; empty when written in place
    std::FILE* stream = nullptr;
    bool inPlace = false;  // a FIFO, device, socket or standard output: written directly
    int error = 0;         // errno of the first failed write, 0 while all went well
};

// Whether `name` can take an output, without writing anything the user sees:
// "-", an existing FIFO, character device or socket, or a regular file or new
// name in an existing folder where a file can really be created (tried and
// removed again). False with a reason naming `name` (a folder, a missing or
// unwritable folder, a path under a file). Cheap: call it before the work starts.
bool platformCheckOutput(const std::string& name, std::string* reason);
// Opens the output for binary writing as the header says; false with a reason.
bool platformOpenOutput(OutputFile* out, const std::string& name, std::string* reason);
// A scratch file for the program's own use (a sound track another program reads):
// a new temporary file beside `beside` (beside a link's target), which finishing
// flushes and closes but leaves under its temporary name until abandoned.
bool platformOpenScratch(OutputFile* out, const std::string& beside, std::string* reason);
// Appends bytes; false once any write has failed (the first errno is kept).
bool platformWriteOutput(OutputFile* out, const void* bytes, size_t size);
// Flushes and closes; a temporary file is moved over its destination (a scratch file stays). False with
// a reason (the user's name and strerror) after removing the temporary file.
bool platformFinishOutput(OutputFile* out, std::string* reason);
// Closes and removes the temporary file, if any; an in-place output is left as it is.
void platformAbandonOutput(OutputFile* out);
// Open, write, finish: a whole file at once.
bool platformWriteWholeOutput(const std::string& name, const void* bytes, size_t size, std::string* reason);

// Whether two names reach one file: the same device and inode once links are
// followed (so a symbolic or a hard link to a file is that file), or, when neither
// exists yet, the same new name in the same folder. "-" names no file.
bool platformSameFile(const std::string& a, const std::string& b);
// Whether writing `name` would replace what is there: an existing regular file (a
// link's target). "-", a FIFO, device or socket is written in place, replacing nothing.
bool platformOutputExists(const std::string& name);
// The running program's own file, as platformSameFile reads it; empty when unknown.
std::string platformOwnProgram();
// Flushes standard output and reads its error state, so that a write that failed
// long before (a full disk, a closed pipe) is not lost; false with the reason.
bool platformFinishStandardOutput(std::string* reason);

// Creates one folder (its parent must exist; never a chain of parents); true also
// when a folder of that name exists already.
bool platformMakeFolder(const std::string& path);
// Removes a folder that holds nothing; false when it holds anything or cannot go.
bool platformRemoveEmptyFolder(const std::string& path);
bool platformIsFolder(const std::string& path);
// Whether the folder holds anything besides "." and ".."; false when it cannot be read.
bool platformFolderHasEntries(const std::string& path);
// Standard output in binary mode: no line-end translation where the C library has one.
void platformBinaryStandardOutput();
