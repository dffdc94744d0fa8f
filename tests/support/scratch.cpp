/*
 * Makes and removes per-test temporary folders and reads back what tests left in them. Failing to
 * make a folder throws, while failures in listing or reading come back as empty results, so a
 * caller cannot tell a missing file from an empty one.
 */
#include "tests/support/scratch.h"

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code error;
    std::string pattern = std::filesystem::temp_directory_path(error).string();
    if (error) pattern = "/tmp";
    pattern += "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the six X's in place, so after success pattern holds the real folder
    // name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;  // a folder left behind must not end the test run
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir gives no order of its own; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields the end iterator at once, hence an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    const std::string text = readFileText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}
