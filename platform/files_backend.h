// What the shared output steps (files_output.cpp) need from each system's files.
#pragma once

#include <string>

// "what name: the system's words for error".
std::string fileFailure(const std::string& what, const std::string& name, int error);
// Moves a finished temporary file over the target, replacing it; 0, or the error number.
int moveIntoPlace(const std::string& from, const std::string& to);
