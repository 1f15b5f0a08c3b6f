// kavo-tool's subcommands. Each takes the arguments that follow its name and
// returns the process exit status.
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // no model set, or an output could not be written
constexpr int kExitUsage = 2;   // main prints the subcommand's usage line

int RunInfo(const Arguments& args);
int RunDump(const Arguments& args);
int RunTextures(const Arguments& args);
int RunUnpack(const Arguments& args);
int RunPack(const Arguments& args);
int RunRender(const Arguments& args);
int RunThumbnail(const Arguments& args);

// Reports a failure of the tool itself (not a message of the load pipeline)
// on standard error and returns kExitFailed.
int ToolError(const std::string& text);
