// The Windows C library has no mkstemp and its rename refuses an existing target.
#include "platform/files.h"

#include <windows.h>

#include <cerrno>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

std::FILE* platformCreateTemporaryFile(const std::string& path, std::string* temporaryName) {
    // Exclusive creation under a name nobody else holds: the process and a counter
    // make it unique here, a retry covers a leftover of an earlier run.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".partial-%lu-%u", GetCurrentProcessId(), counter++);
        const std::string name = path + suffix;
        const int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        std::FILE* file = _fdopen(fd, "wb");
        if (!file) {
            const int error = errno;
            _close(fd);
            _unlink(name.c_str());
            errno = error;
            return nullptr;
        }
        *temporaryName = name;
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

bool platformReplaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    errno = EACCES;
    return false;
}

bool platformMakeFolder(const std::string& path) {
    return _mkdir(path.c_str()) == 0 || errno == EEXIST;
}

bool platformIsFolder(const std::string& path) {
    struct _stat info;
    return _stat(path.c_str(), &info) == 0 && (info.st_mode & _S_IFDIR) != 0;
}

void platformBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }
