// Files for the tools: a finished file appears whole under its name or not at
// all (written beside it under a temporary name, then moved over it), folders,
// and standard output that passes bytes through unchanged, so that a dump is the
// same bytes on every system.
#pragma once

#include <cstdio>
#include <string>

// Creates a new, empty file beside `path`, named `path` plus a unique suffix,
// open for binary writing; returns none (errno set) when it cannot. The name
// chosen is stored in `temporaryName`.
std::FILE* platformCreateTemporaryFile(const std::string& path, std::string* temporaryName);
// Moves `from` over `to`, replacing a file of that name; false (errno set) on failure.
bool platformReplaceFile(const std::string& from, const std::string& to);
// Creates one folder (its parent must exist); true also when it exists already.
bool platformMakeFolder(const std::string& path);
bool platformIsFolder(const std::string& path);
// Standard output in binary mode: no line-end translation where the C library has one.
void platformBinaryStandardOutput();
