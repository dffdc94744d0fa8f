// The output steps that are the same on every system: writing, finishing (the
// temporary file moved into place) and abandoning.
#include "platform/files.h"
#include "platform/files_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Carries an opened OutputFile to its end. Writes go through its stream and the first failure
// stays in its error field, which finishing checks before it moves the temporary file into place.
// Failure and abandonment share one clean-up path that closes the stream and removes the temporary
// file.
std::string fileFailure(const std::string& what, const std::string& name, int error) {
    return what + " " + name + ": " + std::strerror(error);
}

bool platformWriteOutput(OutputFile* out, const void* bytes, size_t size) {
    if (out->error || !out->stream) return false;
    // EIO stands in when errno is 0, since a zero error would read as success.
    if (size && std::fwrite(bytes, 1, size, out->stream) != size) out->error = errno ? errno : EIO;
    return out->error == 0;
}

bool platformFinishOutput(OutputFile* out, std::string* reason) {
    // Buffered bytes may fail only at this flush or at the close, so both are checked before the
    // move.
    if (out->stream && std::fflush(out->stream) != 0 && !out->error) out->error = errno ? errno : EIO;
    if (out->stream && out->stream != stdout && std::fclose(out->stream) != 0 && !out->error)
        out->error = errno ? errno : EIO;
    // The stream is closed by now; clearing it keeps platformAbandonOutput from closing it twice.
    out->stream = nullptr;
    if (out->error) {
        *reason = fileFailure("cannot write", out->name, out->error);
        platformAbandonOutput(out);
        return false;
    }
    if (out->destination.empty()) return true;  // a scratch file keeps its name
    if (!out->temporary.empty()) {
        const int error = moveIntoPlace(out->temporary, out->destination);
        if (error != 0) {
            *reason = fileFailure("cannot write", out->name, error);
            platformAbandonOutput(out);
            return false;
        }
    }
    out->temporary.clear();
    return true;
}

void platformAbandonOutput(OutputFile* out) {
    if (out->stream && out->stream != stdout) std::fclose(out->stream);
    out->stream = nullptr;
    if (!out->temporary.empty()) std::remove(out->temporary.c_str());
    out->temporary.clear();
}

bool platformWriteWholeOutput(const std::string& name, const void* bytes, size_t size, std::string* reason) {
    OutputFile out;
    if (!platformOpenOutput(&out, name, reason)) return false;
    // The result can be ignored: finishing sees the stored error and reports it.
    platformWriteOutput(&out, bytes, size);
    return platformFinishOutput(&out, reason);
}

bool platformFinishStandardOutput(std::string* reason) {
    // A block written in one call goes past the buffer: only the error state keeps
    // its failure, and errno still holds why unless a later call failed since.
    const int earlier = errno;
    errno = 0;
    if (std::fflush(stdout) != 0) {
        *reason = fileFailure("cannot write", "standard output", errno ? errno : EIO);
        return false;
    }
    if (!std::ferror(stdout)) return true;
    *reason = fileFailure("cannot write", "standard output", earlier ? earlier : EIO);
    return false;
}
