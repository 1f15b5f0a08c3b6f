// Runs kavo-tool (or another program) as a child process and collects its
// exit status and both output streams.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs program with args; environment variables in `environment` replace
// or add to those of the test.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment = {});

inline ProcessResult RunTool(const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& environment = {}) {
    return RunProcess(KAVO_TOOL, args, environment);
}
