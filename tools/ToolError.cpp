#include "ToolError.h"

#include <cstdio>
#include <cstring>

#include "CommandLine.h"

int ToolError(const std::string& text) {
    std::fprintf(stderr, "kavo-tool: %s\n", text.c_str());
    return kExitFailed;
}

int ToolError(const std::string& subject, const std::string& reason) {
    return ToolError(subject + ": " + reason);
}

std::string SystemReason(int error) { return std::strerror(error); }
