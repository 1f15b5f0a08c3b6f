// The export library: gathering a set and building the files of each format
// in memory (no disk), for the bundled sample and for a large set (16 objects
// of 1000 coloured triangles, 500 coloured quads and 4000 textured quads on
// four layers); and a whole export of the sample to disk, syncs included.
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
#include "support/ParsedModel.h"
#include "support/SampleModel.h"

namespace {

using namespace fixtures;

constexpr int kGrid = 64;  // vertices per side of each object's grid

int GridVertex(int cell, int corner) {
    const int row = (cell / (kGrid - 1)) % (kGrid - 1), column = cell % (kGrid - 1);
    const int v = row * kGrid + column;
    const int corners[4] = {v + 1, v, v + kGrid, v + kGrid + 1};  // file order
    return corners[corner];
}

ModelData LargeSet() {
    ObjectData object;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            object.vertices.push_back({static_cast<int16_t>(column * 6 - 192),
                                       static_cast<int16_t>(row * 6 - 192),
                                       static_cast<int16_t>((row * column) % 50)});
        }
    }
    for (int t = 0; t < 1000; ++t) {
        ColoredTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            triangle.corners[k] = {GridVertex(t, k), static_cast<uint8_t>(t), 128,
                                   static_cast<uint8_t>(40 * k)};
        }
        object.coloredTriangles.push_back(triangle);
    }
    for (int q = 0; q < 500; ++q) {
        ColoredQuad quad;
        for (int k = 0; k < 4; ++k) {
            quad.corners[k] = {GridVertex(q + 1000, k), 200, static_cast<uint8_t>(q),
                               static_cast<uint8_t>(60 * k)};
        }
        object.coloredQuads.push_back(quad);
    }
    for (int q = 0; q < 31500; ++q) {
        TexturedQuad quad;
        for (int k = 0; k < 4; ++k) {
            quad.corners[k] = {GridVertex(q + 1500, k), static_cast<uint8_t>(k % 2 * 63),
                               static_cast<uint8_t>(k / 2 * 63)};
        }
        quad.palette = q % 4;
        object.texturedQuads.push_back(quad);
    }
    ModelData model;
    model.objects.push_back(object);

    ImageData image;
    for (int p = 0; p < 4; ++p) {
        std::array<uint16_t, 16> palette{};
        for (int n = 0; n < 16; ++n) palette[n] = static_cast<uint16_t>(n * 0x0842 + p * 7);
        image.palettes.push_back(palette);
    }
    image.widthField = 16;
    image.height = 64;
    std::vector<uint8_t> indices;
    for (int i = 0; i < 64 * 64; ++i)
        indices.push_back(static_cast<uint8_t>((i * 7 + i / 64) % 16));
    image.indexBytes = PackIndices(indices);
    model.sections.push_back(BuildImageSection(image));
    return model;
}

const MODELSET& Set(bool large) {
    static const std::unique_ptr<ParsedModel> sample =
        std::make_unique<ParsedModel>(SampleModelData());
    static const std::unique_ptr<ParsedModel> big =
        std::make_unique<ParsedModel>(BuildModelData(LargeSet()));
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
