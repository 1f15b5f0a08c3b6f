// kavo-tool export as a process, as a user runs it: a folder of 1,000
// generated model files exported to .glb with --jobs from 1 up to one per
// core (files per second), against the start of the process alone
// (kavo-tool --version) and one export of the bundled sample.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "export/OutputFile.h"
#include "lzs/LzsEncoder.h"
#include "support/ModelDataBuilder.h"
#include "support/SampleModel.h"

extern char** environ;

namespace {

using namespace fixtures;

constexpr int kFileCount = 1000;

// A fixed pseudo-random sequence: the data must not compress to less than a
// third, or the viewer's 3 x length buffer would not hold it.
class CNoise {
public:
    explicit CNoise(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t Next(uint32_t below) {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % below;
    }

private:
    uint32_t m_state;
};

// File n of the folder: 1 to 8 objects of 8 to 120 vertices, up to 140
// coloured triangles and quads each, and for two files of three an image of
// 1 to 4 palettes with up to 140 textured triangles and quads on its layers
// (the objects stay within the 64 KiB their 16-bit offsets reach); every
// tenth file is the bundled sample.
std::vector<unsigned char> GeneratedFile(int n) {
    if (n % 10 == 0) return SampleLzsFile();
    CNoise noise(static_cast<uint32_t>(n));
    const bool textured = n % 3 != 0;
    const int palettes = 1 + n % 4;
    ModelData model;
    const int objects = 1 + n % 8;
    for (int i = 0; i < objects; ++i) {
        ObjectData object;
        const int vertices = 8 + static_cast<int>(noise.Next(113));
        for (int v = 0; v < vertices; ++v) {
            const auto coordinate = [&] {
                return static_cast<int16_t>(static_cast<int>(noise.Next(4000)) - 2000);
            };
            object.vertices.push_back({coordinate(), coordinate(), coordinate()});
        }
        const auto corner = [&] {
            return ColoredCorner{
                static_cast<int>(noise.Next(vertices)), static_cast<uint8_t>(noise.Next(256)),
                static_cast<uint8_t>(noise.Next(256)), static_cast<uint8_t>(noise.Next(256))};
        };
        const auto texturedCorner = [&] {
            return TexturedCorner{static_cast<int>(noise.Next(vertices)),
                                  static_cast<uint8_t>(noise.Next(32)),
                                  static_cast<uint8_t>(noise.Next(32))};
        };
        for (uint32_t t = noise.Next(70); t > 0; --t)
            object.coloredTriangles.push_back({{corner(), corner(), corner()}});
        for (uint32_t q = noise.Next(70); q > 0; --q)
            object.coloredQuads.push_back({{corner(), corner(), corner(), corner()}});
        if (textured) {
            for (uint32_t t = noise.Next(40); t > 0; --t) {
                object.texturedTriangles.push_back(
                    {{texturedCorner(), texturedCorner(), texturedCorner()},
                     static_cast<int>(noise.Next(palettes))});
            }
            for (uint32_t q = noise.Next(100); q > 0; --q) {
                object.texturedQuads.push_back(
                    {{texturedCorner(), texturedCorner(), texturedCorner(), texturedCorner()},
                     static_cast<int>(noise.Next(palettes))});
            }
        }
        model.objects.push_back(object);
    }
    if (textured) {
        ImageData image;
        for (int p = 0; p < palettes; ++p) {
            std::array<uint16_t, 16> palette{};
            for (uint16_t& entry : palette) entry = static_cast<uint16_t>(noise.Next(0x8000));
            image.palettes.push_back(palette);
        }
        image.widthField = 8;  // 32 x 32 texels
        image.height = 32;
        std::vector<uint8_t> indices;
        for (int texel = 0; texel < 32 * 32; ++texel)
            indices.push_back(static_cast<uint8_t>(noise.Next(16)));
        image.indexBytes = PackIndices(indices);
        model.sections.push_back(BuildImageSection(image));
    }
    const std::vector<unsigned char> data = BuildModelData(model);
    return MakeLzsFile(data.data(), data.size());
}

// The generated files in a temporary folder, made once; removed at exit.
class CModelFolder {
public:
    CModelFolder() {
        for (int n = 0; n < kFileCount && m_error.isEmpty(); ++n) {
            const std::vector<unsigned char> bytes = GeneratedFile(n);
            const QString path =
                m_folder.filePath(QStringLiteral("model%1.LZS").arg(n, 4, 10, QLatin1Char('0')));
            QString reason;
            if (WriteWholeFile(path, reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qint64>(bytes.size()), &reason))
                m_files.push_back(path.toStdString());
            else
                m_error = path + QStringLiteral(": ") + reason;
        }
    }
    const std::vector<std::string>& Files() const { return m_files; }
    // An empty folder for one run's outputs.
    std::string FreshOutput() const {
        const std::filesystem::path out = m_folder.filePath(QStringLiteral("out")).toStdString();
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        return out.string();
    }
    std::string Path(const char* name) const {
        return m_folder.filePath(QString::fromUtf8(name)).toStdString();
    }
    const QString& Error() const { return m_error; }

private:
    QTemporaryDir m_folder;
    std::vector<std::string> m_files;
    QString m_error;
};

const CModelFolder& Folder() {
    static const CModelFolder folder;
    return folder;
}

// Runs kavo-tool with args, its output streams to /dev/null; its exit
// status, or -1.
int RunTool(const std::vector<std::string>& args) {
    std::vector<std::string> strings = {KAVO_TOOL};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : strings) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        status = WEXITSTATUS(status);
    else
        status = -1;
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

void RunOrSkip(benchmark::State& state, const std::vector<std::string>& args) {
    if (RunTool(args) != 0) state.SkipWithError("kavo-tool did not exit with 0");
}

// Argument: --jobs. The outputs go to an empty folder beside the inputs.
void BM_ExportFolder(benchmark::State& state) {
    const CModelFolder& folder = Folder();
    if (!folder.Error().isEmpty()) {
        state.SkipWithError(qPrintable(folder.Error()));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), folder.Files().begin(), folder.Files().end());
        args.insert(args.end(), {"--out-dir", folder.FreshOutput(), "--format", "glb", "--jobs",
                                 std::to_string(state.range(0))});
        state.ResumeTiming();
        RunOrSkip(state, args);
    }
    state.counters["files_per_s"] =
        benchmark::Counter(kFileCount, benchmark::Counter::kIsIterationInvariantRate);
}

// 1, 2, 4, ... and one per core.
void JobCounts(benchmark::internal::Benchmark* bench) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int jobs = 1; jobs < cores; jobs *= 2) bench->Arg(jobs);
    bench->Arg(cores);
}
BENCHMARK(BM_ExportFolder)->Apply(JobCounts)->UseRealTime()->Unit(benchmark::kMillisecond);

// The process alone: start, print the version, exit.
void BM_ProcessStart(benchmark::State& state) {
    for (auto _ : state) RunOrSkip(state, {"--version"});
}
BENCHMARK(BM_ProcessStart)->UseRealTime()->Unit(benchmark::kMillisecond);

// The bundled sample exported to one .glb by its own process.
void BM_ExportSampleProcess(benchmark::State& state) {
    const std::string out = Folder().Path("sample.glb");
    for (auto _ : state) RunOrSkip(state, {"export", KAVO_SAMPLE, out});
}
BENCHMARK(BM_ExportSampleProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
