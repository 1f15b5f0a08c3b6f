/*
 * Starts child processes and gathers their results in a ProcessResult, in two ways. RunProcess
 * sends the streams to files and reads the temporary ones back after the wait, so a child with
 * much output cannot block on a full pipe. RunToolOnTerminal has to read while the child runs, and
 * waits for it afterwards. In both, a child still running at the deadline is killed and reaped.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace {

// util-linux's setpriv drops to user and group nobody before it runs the program.
constexpr char kSetpriv[] = "/usr/bin/setpriv";
const std::vector<std::string> kAsNobody = {"--reuid=65534", "--regid=65534", "--clear-groups"};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A temporary file name, removed when the holder goes.
class CTempFile {
public:
    CTempFile() {
        char name[] = "/tmp/kavo_cli_XXXXXX";
        // mkstemp also creates the file, which RunProcess relies on, as it opens the path without
        // O_CREAT.
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        m_path = name;
    }
    ~CTempFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The exit status of pid, or -1; kills it once the timeout has passed.
int WaitFor(pid_t pid, int timeoutSeconds, bool& timedOut) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    pid_t done = 0;
    // WNOHANG makes waitpid return 0 while the child runs, so the deadline is checked about every
    // 5 ms. An error gives -1, which also ends the loop.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Everything the terminal's other end receives until the process has closed
// it (read then fails with EIO), or until the deadline.
std::string ReadTerminal(int master, std::chrono::steady_clock::time_point deadline,
                         bool& timedOut) {
    std::string received;
    char block[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            return received;
        }
        pollfd ready{master, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        // A poll that timed out or was interrupted goes back to the top, where the deadline
        // decides.
        if (polled <= 0) continue;
        const ssize_t got = read(master, block, sizeof block);
        if (got > 0) {
            received.append(block, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return received;
        }
    }
}

}  // namespace

bool RunsAsRoot() { return geteuid() == 0; }

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
    std::vector<std::string> argStrings = {program};
    if (options.unprivileged && RunsAsRoot()) {
        argStrings = {kSetpriv};
        argStrings.insert(argStrings.end(), kAsNobody.begin(), kAsNobody.end());
        argStrings.push_back(program);
    }
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argStrings is complete, since adding to it could move the
    // strings.
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        // Inherited variables that the options override are left out, so no name appears twice. An
        // override with an empty value sets the variable to empty and does not unset it.
        if (!options.environment.count(variable.substr(0, variable.find('='))))
            envStrings.push_back(variable);
    }
    for (const auto& [name, value] : options.environment) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : envStrings) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const CTempFile out, err;
    const std::string& outPath =
        options.standardOutput.empty() ? out.Path() : options.standardOutput;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Without O_CREAT, a file named in standardOutput must already exist. The actions run in
    // order, so a relative name is resolved before the change of directory. They also run before
    // setpriv drops its rights, so an unprivileged child can still write to files that only root
    // may open.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.Path().c_str(), O_WRONLY | O_TRUNC, 0);
    if (!options.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());

    ProcessResult result;
    pid_t pid = 0;
    // If the spawn fails, status keeps its initial -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        result.status = WaitFor(pid, options.timeoutSeconds, result.timedOut);
    posix_spawn_file_actions_destroy(&actions);
    if (options.standardOutput.empty()) result.out = ReadAll(out.Path());
    result.err = ReadAll(err.Path());
    return result;
}

ProcessResult RunToolOnTerminal(const std::vector<std::string>& args, int timeoutSeconds) {
    std::vector<std::string> argStrings = {KAVO_TOOL};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings) argv.push_back(arg.data());
    argv.push_back(nullptr);

    termios raw{};
    // Raw mode turns off output processing, so a newline is not turned into a carriage return and
    // newline.
    cfmakeraw(&raw);
    int master = -1;
    ProcessResult result;
    const pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid < 0) return result;
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only when execv fails; the parent then sees status 127. _exit skips the exit
        // handlers and stream buffers copied from the test process.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // Reading comes before waiting, because a child that fills the terminal's buffer would block
    // until someone reads it.
    result.out = ReadTerminal(master, deadline, result.timedOut);
    close(master);
    if (result.timedOut) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    } else {
        // The child may close the terminal before it exits, so it gets a new full timeout here; a
        // run can take up to about twice timeoutSeconds.
        result.status = WaitFor(pid, timeoutSeconds, result.timedOut);
    }
    return result;
}
