// export: the model set of a file as glTF 2.0 (.glb, .gltf) or Wavefront OBJ
// (.obj), as the viewer shows it shaded; with --out-dir many files at once,
// spread over the cores.
#include <QFile>
#include <QString>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "ExportBatch.h"
#include "InputFile.h"
#include "OutputFiles.h"
#include "ToolDocument.h"
#include "ToolError.h"
#include "export/ExportFiles.h"
#include "export/ModelExport.h"

namespace {

constexpr long kMaxJobs = 1024;

struct ExportOptions {
    ExportFormat format = ExportFormat::Glb;
    ExportSettings settings;
    std::optional<uint32_t> model;  // every model when not given
};

// The values of --format, which are also the extensions written.
struct FormatName {
    const char* name;
    ExportFormat format;
};
constexpr FormatName kFormatNames[] = {
    {"glb", ExportFormat::Glb},
    {"gltf", ExportFormat::Gltf},
    {"obj", ExportFormat::Obj},
};

QString QtPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Exports file to out, with its side files beside it. False after the
// report. No file is written over an input: out is checked before the file
// is read, the side files once it is known which are written.
bool ExportFileTo(const std::string& file, const std::string& out, const ExportOptions& options,
                  const CInputFiles& inputs) {
    if (inputs.IsAnInput(out) || !CheckInput(file)) return false;
    CToolDocument document;
    if (!document.Load(file)) return false;
    if (options.model && !document.HasModel(file, *options.model)) return false;
    const std::vector<ExportFile> files = BuildExportFiles(
        document.Set(), options.settings, options.format, QtPath(out), options.model);
    for (const ExportFile& written : files) {
        if (inputs.IsAnInput(NativePath(written.path))) return false;
    }
    QString error;
    if (WriteExportFiles(files, &error)) return true;
    ToolError(NativePath(error));
    return false;
}

// FILE OUT: the format from OUT's extension; messages as the other commands show them.
int ExportOneFile(const CCommandLine& line, ExportOptions options) {
    if (line.Value("--format"))
        return UsageError("--format: only with --out-dir; OUT's extension names the format");
    if (line.Value("--jobs")) return UsageError("--jobs: only with --out-dir, for many files");
    const std::vector<std::string>& operands = line.Operands();
    if (operands.size() < 2) return UsageError("missing OUT");
    if (operands.size() > 2) return UsageError("extra argument " + operands[2]);
    const std::string& file = operands[0];
    const std::string& out = operands[1];
    const std::optional<ExportFormat> format = ExportFormatOf(QtPath(out));
    if (!format) return UsageError(out + ": not a .glb, .gltf or .obj file name");
    options.format = *format;
    return ExportFileTo(file, out, options, CInputFiles({file})) ? kExitOk : kExitFailed;
}

// DIR/STEM.EXT for each file, STEM its name without the extension. False
// after a usage error for each file that would be written where an earlier
// one is: the same stem, or the same file named twice.
bool OutputPaths(const std::vector<std::string>& files, const std::string& folder,
                 const std::string& extension, std::vector<std::string>& outs) {
    std::map<std::string, size_t> writer;  // each output path by the first file written there
    bool distinct = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string stem = std::filesystem::path(files[i]).stem().string();
        outs.push_back(PathInFolder(folder, stem + extension));
        const auto [first, added] = writer.emplace(outs.back(), i);
        if (added) continue;
        UsageError(files[first->second] + ", " + files[i] + ": both would be written as " +
                   outs.back());
        distinct = false;
    }
    return distinct;
}

int DefaultJobs() {
    return static_cast<int>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxJobs));
}

// FILE... --out-dir DIR: every file, in parallel; a file that fails does not stop the others.
int ExportManyFiles(const CCommandLine& line, const std::string& folder, ExportOptions options) {
    const char* extension = "glb";
    if (const std::string* name = line.Value("--format")) {
        const auto known = std::find_if(std::begin(kFormatNames), std::end(kFormatNames),
                                        [&](const FormatName& f) { return *name == f.name; });
        if (known == std::end(kFormatNames))
            return UsageError("--format " + *name + ": not glb, gltf or obj");
        options.format = known->format;
        extension = known->name;
    }
    int jobs = DefaultJobs();
    if (!ReadNumberOption(line, "--jobs", 1, kMaxJobs, jobs)) return kExitUsage;
    const std::vector<std::string>& files = line.Operands();
    std::vector<std::string> outs;
    if (!OutputPaths(files, folder, std::string(".") + extension, outs)) return kExitUsage;
    if (!CheckOutputFolder(folder)) return kExitFailed;

    const CInputFiles inputs(files);
    const size_t failed = ExportInParallel(
        files, jobs, [&](size_t i) { return ExportFileTo(files[i], outs[i], options, inputs); });
    return failed == 0 ? kExitOk : kExitFailed;
}

int RunExport(const CCommandLine& line) {
    ExportOptions options;
    int model = 0;
    if (!ReadNumberOption(line, "--model", 0, INT_MAX, model)) return kExitUsage;
    if (line.Value("--model")) options.model = static_cast<uint32_t>(model);
    options.settings.flatShading = line.Value("--flat") != nullptr;
    options.settings.linearFilter = line.Value("--linear") != nullptr;
    const std::string* folder = line.Value("--out-dir");
    return folder ? ExportManyFiles(line, *folder, options) : ExportOneFile(line, options);
}

}  // namespace

const ToolCommand kExportCommand = {
    "export",
    "(FILE OUT | FILE... --out-dir DIR [--format glb|gltf|obj] [--jobs N]) [--model N] [--flat] "
    "[--linear]",
    "the model set as glTF 2.0 or Wavefront OBJ, as the viewer shows it shaded",
    {
        {"--out-dir", "DIR", "write each FILE as DIR/STEM.EXT; DIR must exist, it is not made"},
        {"--format", "FORMAT", "with --out-dir: glb, gltf or obj (default glb)"},
        {"--jobs", "N",
         "with --out-dir: files exported at once, 1 to 1024 (default: one per core)"},
        {"--model", "N", "only model N of each file, from 0 (default: every model)"},
        {"--flat", nullptr, "flat shading, as in the Settings dialog"},
        {"--linear", nullptr, "linear texture filtering, as in the Settings dialog"},
    },
    {"FILE..."},
    "With FILE OUT, OUT's extension names the format: .glb holds everything;\n"
    ".gltf also writes STEM.bin and STEM_P.png for each texture layer P drawn, and\n"
    ".obj STEM.mtl and the PNGs, beside OUT (STEM is OUT's name without its\n"
    "extension). With --out-dir, STEM is each FILE's name without its extension;\n"
    "FILEs that would be written to the same path are refused before anything is\n"
    "read. Each file is written whole or not at all, never over an input. Nothing\n"
    "goes to standard output.\n"
    "With --out-dir, a file that fails does not stop the others, and each file's\n"
    "messages come as one block when it is done, every line \"kavo-tool: FILE: ...\".\n"
    "On a terminal a line on standard error counts the files done and failed:\n"
    "\"exported 12 of 1000, 1 failed\". The exit status is 1 when any file failed.",
    RunExport,
};
