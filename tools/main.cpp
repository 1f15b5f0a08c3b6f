// kavo-tool: loads LZS model files the way the viewer does, without a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"
#include "platform/Message.h"

namespace {

struct Subcommand {
    const char* name;
    const char* arguments;
    const char* summary;
    int (*run)(const Arguments& args);
};

const Subcommand kSubcommands[] = {
    {"info", "FILE [--model N]", "data information figures and a layout summary", RunInfo},
    {"dump", "FILE", "the model set as JSON", RunDump},
    {"textures", "FILE DIR", "each texture layer as DIR/NAME_P.png", RunTextures},
    {"unpack", "FILE OUT", "the expanded model data of an LZS file", RunUnpack},
    {"pack", "RAW OUT", "an LZS file holding the data of RAW", RunPack},
    {"render",
     "FILE -o OUT.png [--model N] [--shaded] [--size WxH] [--background RRGGBB] [--flat] "
     "[--linear] [--drag X0,Y0,X1,Y1]... [--pan X0,Y0,X1,Y1]... [--zoom X0,Y0,X1,Y1]...",
     "one frame as the viewer draws it, as PNG", RunRender},
    {"thumbnail", "[-s SIZE] FILE OUT.png", "a shaded square picture of the first model",
     RunThumbnail},
};

void PrintUsage(FILE* stream) {
    std::fprintf(stream,
                 "usage: kavo-tool SUBCOMMAND ARGUMENTS\n       kavo-tool --help | --version\n\n");
    for (const Subcommand& command : kSubcommands) {
        std::fprintf(stream, "  %-8s %-18s %s\n", command.name, command.arguments, command.summary);
    }
}

}  // namespace

int ToolError(const std::string& text) {
    std::fprintf(stderr, "kavo-tool: %s\n", text.c_str());
    return kExitFailed;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(stdout);
        return kExitOk;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kavo-tool %s\n", KAVO_VERSION);
        return kExitOk;
    }
    if (argc >= 2) {
        for (const Subcommand& command : kSubcommands) {
            if (std::strcmp(argv[1], command.name) != 0) continue;
            // Every message of the load pipeline: its exact text on standard error.
            SetMessageSink([](const std::string& text) {
                std::fwrite(text.data(), 1, text.size(), stderr);
                std::fputc('\n', stderr);
                std::fflush(stderr);
            });
            const int status = command.run(Arguments(argv + 2, argv + argc));
            if (status == kExitUsage) {
                std::fprintf(stderr, "usage: kavo-tool %s %s\n", command.name, command.arguments);
            }
            return status;
        }
    }
    PrintUsage(stderr);
    return kExitUsage;
}
