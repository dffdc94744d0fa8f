#include "platform/files.h"
#include "platform/files_backend.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// "a/b/x" gives "a/b", "/x" gives "/" and a bare "x" gives ".", so the result can always be passed
// to stat or joined with a name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Follows symbolic links until a name that is not one (it may not exist yet: a
// dangling link names the file to create). A relative link target is taken from
// the link's own folder. False (errno ELOOP) on a loop.
bool followLinks(const std::string& name, std::string* resolved) {
    std::string path = name;
    // The hop limit is what ends a circle of links.
    for (int hops = 0; hops < 40; hops++) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *resolved = path;
            return true;
        }
        // Some file systems report size 0 for a link, hence the fallback of 255. readlink adds no
        // terminator, so the string below is built from its count.
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return false;
        const std::string to(target.data(), static_cast<size_t>(n));
        // A link /a/b holding "c/d" leads to /a/c/d.
        path = to[0] == '/' ? to : folderOf(path) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

bool writtenInPlace(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISSOCK(mode); }

// A new file beside `path`, named path + ".partial-" + six unique characters,
// with the permissions an ordinary new file gets; -1 (errno set) when it cannot.
int createBeside(const std::string& path, std::string* temporary) {
    // A name near the system's limit has no room for the suffix: the temporary
    // name then keeps only as much of it as fits (it is never shown).
    const std::string suffix = ".partial-XXXXXX";
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const long limit = pathconf(folderOf(path).c_str(), _PC_NAME_MAX);
    const size_t room = static_cast<size_t>(limit > 0 ? limit : 255) - suffix.size();
    const size_t kept = std::min(path.size() - nameStart, room);
    const std::string pattern = path.substr(0, nameStart + kept) + suffix;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) return -1;
    // mkstemp makes the file private; the finished file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    *temporary = buffer.data();
    return fd;
}

// Where an output goes: in place (a FIFO, device or socket) or beside `destination`.
bool examine(const std::string& name, std::string* destination, bool* inPlace, std::string* reason) {
    if (!followLinks(name, destination)) {
        *reason = fileFailure("cannot follow", name, errno);
        return false;
    }
    struct stat info;
    if (stat(destination->c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            *reason = "cannot write " + name + ": it is a folder";
            return false;
        }
        *inPlace = writtenInPlace(info.st_mode);
        if (*inPlace || S_ISREG(info.st_mode)) return true;
        *reason = "cannot write " + name + ": it is neither a file, a FIFO nor a device";
        return false;
    }
    // Only ENOENT can mean a new name. It also covers a missing folder, which the next check tells
    // apart.
    if (errno != ENOENT) {
        *reason = fileFailure("cannot write", name, errno);
        return false;
    }
    *inPlace = false;
    const std::string folder = folderOf(*destination);
    if (stat(folder.c_str(), &info) != 0) {
        *reason = fileFailure("cannot write", name, errno) + " (no folder " + folder + ")";
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *reason = fileFailure("cannot write", name, ENOTDIR) + " (" + folder + " is a file)";
        return false;
    }
    return true;
}

// A socket's name cannot be opened with open(), so this connects to it as a stream client; a
// listener must already be there.
int openSocket(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, because the terminator needs the last byte.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may change errno, and the caller reports the connect failure from it.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

bool platformCheckOutput(const std::string& name, std::string* reason) {
    if (name == "-") return true;
    std::string destination;
    bool inPlace = false;
    if (!examine(name, &destination, &inPlace, reason)) return false;
    // Nothing is opened here: opening a FIFO for writing would block until a reader appears.
    if (inPlace) return true;
    // Whether a file can be made here is known only by making one: access() says
    // yes to root on a read-only mount's neighbour, and nothing else sees quotas.
    std::string temporary;
    const int fd = createBeside(destination, &temporary);
    if (fd < 0) {
        *reason = fileFailure("cannot write", name, errno);
        return false;
    }
    close(fd);
    unlink(temporary.c_str());
    return true;
}

bool platformOpenOutput(OutputFile* out, const std::string& name, std::string* reason) {
    *out = OutputFile{};
    out->name = name;
    if (name == "-") {
        out->inPlace = true;
        // The stream is borrowed: finishing flushes it but leaves it open. With destination and
        // temporary empty, there is nothing to move or remove.
        out->stream = stdout;
        return true;
    }
    if (!examine(name, &out->destination, &out->inPlace, reason)) return false;
    int fd;
    if (!out->inPlace) {
        fd = createBeside(out->destination, &out->temporary);
    } else {
        struct stat info;
        // examine reports only that the target is written in place, so a second stat picks out
        // sockets. The open has no O_CREAT, so a target that has vanished is an error and not a
        // new file.
        fd = stat(out->destination.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)
                 ? openSocket(out->destination)
                 : open(out->destination.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        *reason = fileFailure("cannot write", name, errno);
        return false;
    }
    out->stream = fdopen(fd, "wb");
    if (!out->stream) {
        // A failed fdopen leaves the descriptor with us, so it is closed here, and abandoning
        // removes the temporary file. errno is saved first, as both steps may change it.
        const int error = errno;
        close(fd);
        platformAbandonOutput(out);
        *reason = fileFailure("cannot write", name, error);
        return false;
    }
    // Full buffering with 65536 bytes, set before any other operation on the stream, as setvbuf
    // requires.
    std::setvbuf(out->stream, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool platformOpenScratch(OutputFile* out, const std::string& beside, std::string* reason) {
    *out = OutputFile{};
    out->name = beside;
    std::string folderFrom;
    // When the links cannot be followed, the scratch file goes beside the link itself.
    if (!followLinks(beside, &folderFrom)) folderFrom = beside;
    // destination stays empty, which is how platformFinishOutput knows to keep the temporary name.
    const int fd = createBeside(folderFrom, &out->temporary);
    out->stream = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!out->stream) {
        *reason = fileFailure("cannot create a file beside", beside, errno);
        if (fd >= 0) close(fd);
        platformAbandonOutput(out);
        return false;
    }
    return true;
}

bool platformSameFile(const std::string& a, const std::string& b) {
    if (a == "-" || b == "-") return false;
    struct stat first, second;
    const bool firstExists = stat(a.c_str(), &first) == 0, secondExists = stat(b.c_str(), &second) == 0;
    if (firstExists || secondExists)
        return firstExists && secondExists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // Two new names: the same when their folders are one folder and the last parts agree.
    std::string x, y;
    if (!followLinks(a, &x) || !followLinks(b, &y)) return false;
    char* folderX = realpath(folderOf(x).c_str(), nullptr);
    char* folderY = realpath(folderOf(y).c_str(), nullptr);
    const bool same = folderX && folderY && std::strcmp(folderX, folderY) == 0 &&
                      x.substr(x.rfind('/') + 1) == y.substr(y.rfind('/') + 1);
    std::free(folderX);
    std::free(folderY);
    return same;
}

bool platformOutputExists(const std::string& name) {
    struct stat info;
    return name != "-" && stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string platformOwnProgram() { return "/proc/self/exe"; }

bool platformRemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool platformMakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    const int error = errno;
    // EEXIST is also given for a plain file of that name, so the kind is checked; a non-folder is
    // reported as ENOTDIR. The error was saved because the check's stat may overwrite errno.
    if (error == EEXIST && platformIsFolder(path)) return true;
    errno = error == EEXIST ? ENOTDIR : error;
    return false;
}

bool platformIsFolder(const std::string& path) {
    struct stat info;
    // stat follows links, so a link to a folder counts as one.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool platformFolderHasEntries(const std::string& path) {
    DIR* folder = opendir(path.c_str());
    if (!folder) return false;
    bool any = false;
    // One real entry settles the answer, so a large folder is not read to its end.
    while (const dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            any = true;
            break;
        }
    }
    closedir(folder);
    return any;
}

// POSIX streams do not translate line ends, so there is no mode to switch.
void platformBinaryStandardOutput() {}

// rename replaces an existing target in one step but works only within a file system, which is why
// createBeside puts the temporary file in the target's own folder.
int moveIntoPlace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
