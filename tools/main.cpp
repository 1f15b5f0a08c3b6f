// kavo-tool: loads LZS model files the way the viewer does, without a window.
#include <malloc.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "Commands.h"
#include "OutputFiles.h"
#include "ToolError.h"
#include "platform/Message.h"

namespace {

// The order here is the order in the general help. A new command has to be added here to be found
// and listed.
const ToolCommand* const kCommands[] = {
    &kInfoCommand, &kDumpCommand,   &kTexturesCommand,  &kUnpackCommand,
    &kPackCommand, &kRenderCommand, &kThumbnailCommand, &kExportCommand,
};

// Compares the text, not the pointers, and only the full name matches: "tex" does not find
// textures. Returns nullptr for an unknown name.
const ToolCommand* FindCommand(const std::string& name) {
    for (const ToolCommand* command : kCommands) {
        if (name == command->name) return command;
    }
    return nullptr;
}

std::string OverallUsage() {
    std::string text =
        "usage: kavo-tool COMMAND [OPTION]... [--] ARGUMENT...\n"
        "       kavo-tool help [COMMAND] | -h | --help | --version\n\nCommands:\n";
    // Each command's synopsis, and below it what it does.
    constexpr size_t kNameColumn = 10;
    // The padding assumes names of at most 10 characters: "thumbnail" has 9 and gets one space. A
    // longer name would make the unsigned subtraction wrap around and the string constructor
    // throw, so widen kNameColumn first.
    for (const ToolCommand* command : kCommands) {
        const std::string name = command->name;
        text += "  " + name + std::string(kNameColumn - name.size(), ' ') + command->synopsis +
                "\n  " + std::string(kNameColumn, ' ') + command->summary + "\n";
    }
    text +=
        "\n"
        "An argument that begins with \"-\" is an option until \"--\"; every argument after\n"
        "\"--\" is a file. \"kavo-tool help COMMAND\" or \"kavo-tool COMMAND --help\" describes\n"
        "a command's options.\n"
        "\n"
        "The load's own messages go to standard error word for word, as the viewer shows\n"
        "them; kavo-tool's own reports there read \"kavo-tool: PATH: REASON\". Every output\n"
        "file is written whole or not at all, never over an input.\n"
        "Exit status: 0 success, 1 failure (a file not loaded, an input refused, an output\n"
        "not written, out of memory), 2 usage error.\n";
    return text;
}

// For errors made before a command is known, hence the whole list of commands; RunCommand shows
// just the one usage line of its command.
int OverallUsageError(const std::string& text) {
    UsageError(text);
    std::fputs(OverallUsage().c_str(), stderr);
    return kExitUsage;
}

// "help [COMMAND]".
int RunHelp(const Arguments& args) {
    // args no longer holds the word "help" itself, so args[1] is the first one too many.
    if (args.size() > 1) return OverallUsageError("extra argument " + args[1]);
    if (args.empty()) {
        std::fputs(OverallUsage().c_str(), stdout);
        return kExitOk;
    }
    const ToolCommand* command = FindCommand(args[0]);
    if (!command) return OverallUsageError(args[0] + ": unknown command");
    std::fputs(CommandHelp(*command).c_str(), stdout);
    return kExitOk;
}

int RunCommand(const ToolCommand& command, const Arguments& args) {
    // Asked before the line is read, so that help works even when the required arguments are
    // missing.
    if (AsksForHelp(args)) {
        std::fputs(CommandHelp(command).c_str(), stdout);
        return kExitOk;
    }
    CCommandLine line;
    std::string error;
    // The command runs only when its line could be read; otherwise error holds the reason.
    const int status = line.Read(command, args, &error) ? command.run(line) : UsageError(error);
    // Covers both a line that Read refused and a command that itself returned kExitUsage, such as
    // render without -o.
    if (status == kExitUsage) std::fprintf(stderr, "%s\n", UsageLine(command).c_str());
    return status;
}

int Run(const Arguments& args) {
    if (args.empty()) return OverallUsageError("missing COMMAND");
    const std::string& first = args[0];
    // The list is not empty here, so begin() + 1 is valid; with a single argument rest is empty.
    const Arguments rest(args.begin() + 1, args.end());
    if (first == "help") return RunHelp(rest);
    // Whatever follows -h or --help is ignored, whereas "help" and --version refuse extra
    // arguments.
    if (first == "-h" || first == "--help") return RunHelp({});
    if (first == "--version") {
        if (!rest.empty()) return OverallUsageError("extra argument " + rest[0]);
        std::printf("kavo-tool %s\n", KAVO_VERSION);
        return kExitOk;
    }
    if (const ToolCommand* command = FindCommand(first)) return RunCommand(*command, rest);
    // An empty first argument is possible; first[0] is then the terminating null, and it is
    // reported as an unknown command.
    return OverallUsageError(first + (first[0] == '-' ? ": unknown option" : ": unknown command"));
}

}  // namespace

int main(int argc, char** argv) {
    // A software OpenGL renderer takes and frees large blocks at every batch of
    // draws; keeping up to 64 MiB of freed memory spares giving the pages back
    // and faulting them in again (a model whose every polygon changes the
    // texture draws in half the time).
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Every message of the load pipeline: its exact text on standard error.
    SetMessageSink([](const std::string& text) {
        // Written by length, so a null character inside the text does not cut it short.
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    });
    int status = kExitFailed;
    try {
        // argv + 1 leaves out the program's name.
        status = Run(Arguments(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        return ToolError("out of memory");
    } catch (const std::exception& error) {
        // Any other standard exception a command lets through also ends as one report line and the
        // failure status, not as an abort.
        return ToolError(error.what());
    }
    // The flush comes first in the condition so that it is done whatever the status. Lost output
    // turns a success into a failure, but a usage error keeps its own status.
    if (!FlushStandardOutput() && status == kExitOk) status = kExitFailed;
    return status;
}
