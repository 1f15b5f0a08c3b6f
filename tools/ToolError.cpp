/*
 * Builds each report as one complete line and gives it to the thread's CFileMessages when there is
 * one, otherwise to standard error in a single write.
 */
#include "ToolError.h"

#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "FileMessages.h"

int ToolError(const std::string& text) {
    const std::string line = "kavo-tool: " + text + "\n";
    if (CFileMessages* messages = CFileMessages::OnThisThread())
        messages->AddReport(line);
    else
        std::fwrite(line.data(), 1, line.size(), stderr);
    return kExitFailed;
}

int ToolError(const std::string& subject, const std::string& reason) {
    return ToolError(subject + ": " + reason);
}

// Returned as a string of its own, since a later strerror call may overwrite the system's text.
std::string SystemReason(int error) { return std::strerror(error); }
