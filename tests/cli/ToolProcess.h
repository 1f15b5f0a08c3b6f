// Runs kavo-tool (or another program) as a child process and collects its
// exit status and both output streams.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // exit status; -1 when the process did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::map<std::string, std::string> environment;  // replace or add to the test's
    std::string directory;                           // working directory; empty: the test's
    std::string standardOutput;  // a file to take standard output instead of `out`
    bool unprivileged = false;   // as user nobody when the test runs as root
    int timeoutSeconds = 60;     // then the process is killed: a hang fails the test
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

inline ProcessResult RunTool(const std::vector<std::string>& args,
                             const ProcessOptions& options = {}) {
    return RunProcess(KAVO_TOOL, args, options);
}

// Runs kavo-tool with a pseudo-terminal as its standard input, output and
// error, in raw mode so that its bytes arrive as written. `out` holds all
// the terminal received; `err` stays empty.
ProcessResult RunToolOnTerminal(const std::vector<std::string>& args, int timeoutSeconds = 60);

// True when the test runs as root, so that file permissions bind only a
// process run with `unprivileged`.
bool RunsAsRoot();
