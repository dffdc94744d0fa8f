// Runs the built isoline-inspect as a program, for the dump tests of every folder.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

inline const std::string inspectorPath = ISOLINE_BINARY_DIR "/tools/inspect/isoline-inspect";

// Runs isoline-inspect with the arguments (stderr discarded); returns its exit status
// (-1 if it did not exit normally) and, if asked, what it wrote on stdout.
inline int runInspector(const std::string& arguments, std::string* output = nullptr) {
    FILE* pipe = popen((inspectorPath + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
