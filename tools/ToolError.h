// kavo-tool's own failure reports (not the load pipeline's messages): one
// line on standard error, "kavo-tool: SUBJECT: REASON"; on a thread doing
// one file of many, a line of that file's messages (CFileMessages).
#pragma once

#include <string>

// Reports "kavo-tool: TEXT" and returns kExitFailed.
int ToolError(const std::string& text);
// Reports "kavo-tool: SUBJECT: REASON" and returns kExitFailed.
int ToolError(const std::string& subject, const std::string& reason);

// The system's text for an error number ("Permission denied").
std::string SystemReason(int error);
