// Files that appear only when complete: written under a unique temporary name
// beside their destination and renamed into place.
#pragma once

#include <string>

// Creates an empty file named `path` + `suffix` + six unique characters, with
// the permissions an ordinary new file gets; returns its open descriptor and
// name, or -1 with a reason.
int createTemporary(const std::string& path, const char* suffix, std::string* name, std::string* reason);
