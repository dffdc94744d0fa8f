/*
 * Creates a uniquely named file beside its destination and hands the open descriptor to the
 * caller, who has to close it.
 */
#include "tools/capture/temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

int createTemporary(const std::string& path, const char* suffix, std::string* name, std::string* reason) {
    const std::string pattern = path + suffix + "XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        *reason = "cannot create " + pattern + ": " + std::strerror(errno);
        return -1;
    }
    // mkstemp makes the file private; the finished file gets the usual permissions.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
    // 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    *name = buffer.data();
    return fd;
}
