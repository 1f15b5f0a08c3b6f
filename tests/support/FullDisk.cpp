/*
 * Forks a child that enters fresh user and mount namespaces, mounts the tmpfs and runs the body
 * there, while the parent waits and turns the exit status into a result. Exit code 255 is kept for
 * failed setup.
 */
#include "support/FullDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace fixtures {

namespace {

bool WriteText(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Inside the new user namespace the test's own user and group are root, so
// files made on the tmpfs belong to someone the namespace knows.
bool EnterNamespaces(uid_t uid, gid_t gid) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // An unprivileged process may write gid_map only after setgroups has been denied.
    WriteText("/proc/self/setgroups", "deny");
    return WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace

int RunOnSmallDisk(const std::string& folder, long bytes,
                   const std::function<int(const std::string& folder)>& body) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // Empties the stdio buffers before the fork, or both processes could print the same pending
    // output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!EnterNamespaces(uid, gid)) _exit(255);
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) _exit(255);
        const int result = body(folder);
        std::fflush(nullptr);
        // The mask keeps results within 0 to 127, clear of 255. _exit skips stdio's own flushing,
        // hence the flush above.
        _exit(result & 0x7F);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    const int result = WEXITSTATUS(status);
    return result == 255 ? -1 : result;
}

}  // namespace fixtures
