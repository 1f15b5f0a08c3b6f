// The export library: gathering a set and building the files of each format
// in memory (no disk), for the bundled sample and for the large set of the
// render benchmark (33 000 polygons); and a whole export of the sample to
// disk, syncs included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "export/ExportScene.h"
#include "export/GltfWriter.h"
#include "export/ModelExport.h"
#include "export/ObjWriter.h"
#include "support/LargeModel.h"
#include "support/ParsedModel.h"
#include "support/SampleModel.h"

namespace {

using namespace fixtures;

const MODELSET& Set(bool large) {
    static const std::unique_ptr<ParsedModel> sample =
        std::make_unique<ParsedModel>(SampleModelData());
    static const std::unique_ptr<ParsedModel> big = std::make_unique<ParsedModel>(LargeModelData());
    return *(large ? big : sample)->set;  // both sets are well formed
}

// Argument 0: the sample, 1: the large set.
void BM_GatherScene(benchmark::State& state) {
    const MODELSET& set = Set(state.range(0) == 1);
    for (auto _ : state) benchmark::DoNotOptimize(GatherScene(set, false, std::nullopt));
}
BENCHMARK(BM_GatherScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GlbFiles(benchmark::State& state) {
    const MODELSET& set = Set(state.range(0) == 1);
    for (auto _ : state) {
        const ExportScene scene = GatherScene(set, false, std::nullopt);
        benchmark::DoNotOptimize(GltfFiles(set, scene, ExportSettings{}, true, "out.glb"));
    }
}
BENCHMARK(BM_GlbFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ObjFiles(benchmark::State& state) {
    const MODELSET& set = Set(state.range(0) == 1);
    for (auto _ : state) {
        const ExportScene scene = GatherScene(set, false, std::nullopt);
        benchmark::DoNotOptimize(ObjFiles(set, scene, "out.obj"));
    }
}
BENCHMARK(BM_ObjFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExportSampleToDisk(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.gltf"));
    QString error;
    for (auto _ : state) {
        if (!ExportModelSet(Set(false), ExportSettings{}, ExportFormat::Gltf, path, std::nullopt,
                            &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_ExportSampleToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
