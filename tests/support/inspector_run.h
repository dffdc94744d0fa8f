// Runs the built isoline-inspect as a program, for the dump tests of every folder.
#pragma once

#include "tests/support/run_tool.h"

#include <string>
#include <vector>

inline const std::string inspectorPath = ISOLINE_BINARY_DIR "/tools/inspect/isoline-inspect";

// Runs isoline-inspect with the arguments (its stderr is dropped); returns its exit status
// (-1 if it did not exit normally) and, if asked, what it wrote on stdout.
inline int runInspector(const std::vector<std::string>& arguments, std::string* output = nullptr) {
    std::vector<std::string> command = {inspectorPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolRun run = runTool(command);
    if (output) *output = run.out;
    return run.status;
}
