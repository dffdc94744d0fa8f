/*
 * Runs a program with its output and errors caught in two temporary files, so the child cannot
 * stall on a full pipe. Starting and finishing are separate, so a caller can do other work while
 * it runs; StartedTool carries the process and files between them. A failed start is reported by
 * finishTool as the error text.
 */
#include "tests/support/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

std::string readAll(std::FILE* file) {
    std::string text;
    if (!file) return text;
    // The child wrote through the same open file, so the shared offset stands at the end of its
    // output.
    std::rewind(file);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

void closeFiles(StartedTool& started) {
    if (started.out) std::fclose(started.out);
    if (started.err) std::fclose(started.err);
    started.out = started.err = nullptr;
}

}  // namespace

StartedTool startTool(const std::vector<std::string>& command) {
    StartedTool started;
    if (command.empty()) {
        started.failure = "no program to run";
        return started;
    }
    started.out = std::tmpfile();
    started.err = std::tmpfile();
    if (!started.out || !started.err) {
        started.failure = std::string("cannot make a file for the output: ") + std::strerror(errno);
        closeFiles(started);
        return started;
    }
    std::vector<char*> argv;
    // The pointers borrow the caller's strings, which outlive the spawn call.
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(started.out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(started.err), 2);
    // Returns the error number directly instead of setting errno.
    const int error = posix_spawnp(&started.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        started.pid = -1;
        started.failure = "cannot run " + command[0] + ": " + std::strerror(error);
        closeFiles(started);
    }
    return started;
}

ToolRun finishTool(StartedTool& started) {
    ToolRun run;
    if (started.pid < 0) {
        run.err = started.failure;
        return run;
    }
    int raw = 0;
    pid_t waited;
    // A signal can interrupt the wait, which is then simply repeated.
    while ((waited = waitpid(started.pid, &raw, 0)) < 0 && errno == EINTR) {}
    // Marks the process as collected, so its id is not waited for twice.
    started.pid = -1;
    if (waited > 0 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    run.out = readAll(started.out);
    run.err = readAll(started.err);
    closeFiles(started);
    return run;
}

ToolRun runTool(const std::vector<std::string>& command) {
    StartedTool started = startTool(command);
    return finishTool(started);
}

bool programOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos) return false;
    const std::string folders = path;
    // The <= lets a trailing colon yield a last, empty entry. Empty entries mean the current
    // folder: "/bin::/usr/bin" tries "/bin", "." and "/usr/bin".
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
