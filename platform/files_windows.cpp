// The Windows C library has no mkstemp and its rename refuses an existing target.
// There are no FIFOs or links to follow here; a character device (NUL, CON) is
// written in place.
#include "platform/files.h"
#include "platform/files_backend.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace {

// Either separator counts. A root keeps its separator, because "C:" alone means the current folder
// of that drive: "C:\x" gives "C:\", "\x" gives "\", "a\b" gives "a" and a bare name gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// Exclusive creation under a name nobody else holds: the process and a counter
// make it unique here, a retry covers a leftover of an earlier run.
int createBeside(const std::string& path, std::string* temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[48];
        // The longest suffix fits: 9 characters of ".partial-", two 32-bit numbers of up to 10
        // digits, a dash and the terminator make 31 of the 48 bytes. The counter moves on at each
        // attempt, so a retry never repeats the name just refused.
        std::snprintf(suffix, sizeof suffix, ".partial-%lu-%u", GetCurrentProcessId(), counter++);
        const std::string name = path + suffix;
        // _O_EXCL turns a name already taken into EEXIST instead of opening somebody else's file;
        // the retry below depends on it.
        const int fd = _open(name.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            *temporary = name;
            return fd;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way a hundred times.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Decides between writing in place and writing beside the name, and creates nothing. A name that
// _stat cannot find counts as new, and then only its folder must exist.
bool examine(const std::string& name, bool* inPlace, std::string* reason) {
    struct _stat info;
    if (_stat(name.c_str(), &info) == 0) {
        if (info.st_mode & _S_IFDIR) {
            *reason = "cannot write " + name + ": it is a folder";
            return false;
        }
        *inPlace = (info.st_mode & _S_IFCHR) != 0;
        return true;
    }
    *inPlace = false;
    const std::string folder = folderOf(name);
    if (_stat(folder.c_str(), &info) != 0 || !(info.st_mode & _S_IFDIR)) {
        *reason = fileFailure("cannot write", name, ENOENT) + " (no folder " + folder + ")";
        return false;
    }
    return true;
}

}  // namespace

bool platformCheckOutput(const std::string& name, std::string* reason) {
    if (name == "-") return true;
    bool inPlace = false;
    if (!examine(name, &inPlace, reason)) return false;
    if (inPlace) return true;
    std::string temporary;
    // The trial uses the same creation step as platformOpenOutput, so a refusal shows up here with
    // the same error.
    const int fd = createBeside(name, &temporary);
    if (fd < 0) {
        *reason = fileFailure("cannot write", name, errno);
        return false;
    }
    // The close must come first: Windows does not remove a file that this descriptor still holds
    // open.
    _close(fd);
    _unlink(temporary.c_str());
    return true;
}

bool platformOpenOutput(OutputFile* out, const std::string& name, std::string* reason) {
    *out = OutputFile{};
    out->name = name;
    // A destination that is not empty makes platformFinishOutput move the temporary file;
    // platformOpenScratch leaves it empty so that its file stays.
    out->destination = name;
    if (name == "-") {
        // In text mode the C library would write each "\n" byte as "\r\n" and change binary
        // output.
        _setmode(_fileno(stdout), _O_BINARY);
        out->inPlace = true;
        out->stream = stdout;
        return true;
    }
    if (!examine(name, &out->inPlace, reason)) return false;
    // An in-place output is opened without _O_CREAT, so a device that has gone is an error and not
    // a new file. Otherwise out->temporary receives the name that platformAbandonOutput removes.
    const int fd = out->inPlace ? _open(name.c_str(), _O_WRONLY | _O_BINARY) : createBeside(name, &out->temporary);
    if (fd < 0) {
        *reason = fileFailure("cannot write", name, errno);
        return false;
    }
    out->stream = _fdopen(fd, "wb");
    if (!out->stream) {
        // The error is saved first because closing and removing may overwrite errno. The
        // descriptor is closed by hand since out->stream is null and platformAbandonOutput would
        // not reach it, and it must be closed before the file can be removed.
        const int error = errno;
        _close(fd);
        platformAbandonOutput(out);
        *reason = fileFailure("cannot write", name, error);
        return false;
    }
    // Must precede the first write. With 65536 bytes buffered, a full disk may show only at the
    // flush in platformFinishOutput, so a successful platformWriteOutput does not prove the bytes
    // arrived.
    std::setvbuf(out->stream, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool platformOpenScratch(OutputFile* out, const std::string& beside, std::string* reason) {
    *out = OutputFile{};
    out->name = beside;
    const int fd = createBeside(beside, &out->temporary);
    out->stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (!out->stream) {
        *reason = fileFailure("cannot create a file beside", beside, errno);
        // The reason is already built, so _close may change errno now; the removal that follows
        // needs the descriptor closed.
        if (fd >= 0) _close(fd);
        platformAbandonOutput(out);
        return false;
    }
    return true;
}

namespace {

// The volume and file index that name one file however it is reached (a hard link too).
bool fileIdentity(const std::string& name, BY_HANDLE_FILE_INFORMATION* info) {
    // Access 0 asks for the file's attributes only, and the full sharing flags let it open beside
    // other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
    HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool platformSameFile(const std::string& a, const std::string& b) {
    if (a == "-" || b == "-") return false;
    BY_HANDLE_FILE_INFORMATION x, y;
    const bool firstExists = fileIdentity(a, &x), secondExists = fileIdentity(b, &y);
    // If just one name exists they cannot be one file, and only one of the two structures has been
    // filled; the && order keeps the other from being read.
    if (firstExists || secondExists)
        return firstExists && secondExists && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
               x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
    // Two new names: the same full path, in the system's case-blind comparison.
    char fullA[MAX_PATH], fullB[MAX_PATH];
    // _fullpath makes both names absolute, so "out.bin" and ".\OUT.BIN" agree. A path too long for
    // MAX_PATH gives null, and the answer is then false.
    return _fullpath(fullA, a.c_str(), MAX_PATH) && _fullpath(fullB, b.c_str(), MAX_PATH) &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fullA, -1, fullB, -1) == CSTR_EQUAL;
}

bool platformOutputExists(const std::string& name) {
    struct _stat info;
    return name != "-" && _stat(name.c_str(), &info) == 0 && (info.st_mode & _S_IFREG) != 0;
}

std::string platformOwnProgram() {
    char path[MAX_PATH];
    const DWORD size = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A size equal to MAX_PATH means the path was cut short, so it is reported as unknown.
    return size > 0 && size < MAX_PATH ? std::string(path, size) : std::string();
}

bool platformRemoveEmptyFolder(const std::string& path) { return _rmdir(path.c_str()) == 0; }

bool platformMakeFolder(const std::string& path) {
    if (_mkdir(path.c_str()) == 0) return true;
    const int error = errno;
    if (error == EEXIST && platformIsFolder(path)) return true;
    // EEXIST without a folder means that something else has the name, which ENOTDIR tells the
    // caller. The saved value is used because platformIsFolder may have changed errno.
    errno = error == EEXIST ? ENOTDIR : error;
    return false;
}

bool platformIsFolder(const std::string& path) {
    struct _stat info;
    return _stat(path.c_str(), &info) == 0 && (info.st_mode & _S_IFDIR) != 0;
}

bool platformFolderHasEntries(const std::string& path) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool any = false;
    // FindFirstFileA has already filled the first entry, so it is tested before the next is
    // fetched.
    do {
        if (std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0) any = true;
    } while (!any && FindNextFileA(search, &entry));
    FindClose(search);
    return any;
}

void platformBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

// The temporary file lies in its destination's folder, so this is a move within one volume. Win32
// reports failures through GetLastError and not errno, so any failure is returned as EACCES.
int moveIntoPlace(const std::string& from, const std::string& to) {
    // rename() will not replace an existing file here.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : EACCES;
}
