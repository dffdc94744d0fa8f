// A fresh folder for one test's files, removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ScratchFolder {
public:
    // Makes a new empty folder, prefix-XXXXXX, in $TMPDIR (or /tmp); throws std::runtime_error
    // when it cannot, which fails the test that asked for it.
    explicit ScratchFolder(const std::string& prefix = "isoline-test");
    // Removes the folder and all it holds, however deep; never throws.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's absolute path, without a trailing slash.
    const std::string& path() const { return folder_; }
    // path() + "/" + name.
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

// Every name in a folder, hidden ones included (not "." and ".."), sorted; empty when
// the folder cannot be read.
std::vector<std::string> namesIn(const std::string& folder);

// A file's whole contents; empty when it cannot be read.
std::string readFileText(const std::string& path);
std::vector<uint8_t> readFileBytes(const std::string& path);
