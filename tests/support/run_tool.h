// Runs a program as a child process without a shell: each argument reaches it exactly as
// given, so paths need no quoting and nothing in them is ever interpreted.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;  // the exit status; -1 when it did not exit normally or could not be started
    std::string out;  // all it wrote on stdout
    std::string err;  // all it wrote on stderr, or why it could not be started
};

// A program that startTool started; finishTool waits for it and frees the rest.
struct StartedTool {
    pid_t pid = -1;            // -1 when it could not be started
    std::FILE* out = nullptr;  // anonymous files that receive its stdout and stderr
    std::FILE* err = nullptr;
    std::string failure;  // why it could not be started
};

// Starts command[0] (searched on PATH when it has no '/') with the rest of command as its
// arguments; stdin reads /dev/null, stdout and stderr go to files, never to a pipe that
// could fill while the test is busy elsewhere.
StartedTool startTool(const std::vector<std::string>& command);

// Waits for the program to end and returns its status and outputs; closes the files.
ToolRun finishTool(StartedTool& started);

// startTool then finishTool.
ToolRun runTool(const std::vector<std::string>& command);

// Whether an executable of this name is on PATH (for tests that need an optional program).
bool programOnPath(const std::string& name);
