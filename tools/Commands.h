// kavo-tool's commands: what each takes (its options and operands, read by
// CCommandLine) and what it does (its run function, given the arguments so
// read, returning the exit status).
#pragma once

#include "CommandLine.h"

extern const ToolCommand kInfoCommand;
extern const ToolCommand kDumpCommand;
extern const ToolCommand kTexturesCommand;
extern const ToolCommand kUnpackCommand;
extern const ToolCommand kPackCommand;
extern const ToolCommand kRenderCommand;
extern const ToolCommand kThumbnailCommand;
extern const ToolCommand kExportCommand;
