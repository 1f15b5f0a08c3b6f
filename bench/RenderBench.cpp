// The view on the headless EGL host: compiling the display lists of a model
// set, and drawing one frame once they are built, for the bundled sample, a
// large set (33 000 polygons, 15 texture-layer changes in one list) and the
// many-layer-changes set (32 000 textured polygons, each of another layer
// than the one before; 29 000 of them in the list of model 3).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "EglHost.h"
#include "HeadlessDocHost.h"
#include "doc/KavoDoc.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"
#include "support/ManyLayerChangesModel.h"
#include "support/ModelDataBuilder.h"
#include "support/SampleModel.h"

namespace {

using namespace fixtures;

constexpr int kWindow = 512;
constexpr int kGrid = 32;  // vertices per side of each object's grid

// A kGrid x kGrid vertex grid over a gentle bump, about 4 units wide.
void AddGrid(ObjectData& object) {
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            const int x = (column - kGrid / 2) * 12, y = (row - kGrid / 2) * 12;
            object.vertices.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                                       static_cast<int16_t>((x * y) / 400)});
        }
    }
}

int GridVertex(int cell, int corner) {
    const int row = (cell / (kGrid - 1)) % (kGrid - 1), column = cell % (kGrid - 1);
    const int v = row * kGrid + column;
    const int corners[4] = {v + 1, v, v + kGrid, v + kGrid + 1};  // file order
    return corners[corner];
}

// 1000 coloured triangles and 500 coloured quads: 5000 of the 6000 corners.
void AddColoredPolygons(ObjectData& object) {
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
}

// A 256 x 256 image with four palettes of grey ramps in different tints.
std::vector<unsigned char> LargeImage() {
    ImageData image;
    for (int p = 0; p < 4; ++p) {
        std::array<uint16_t, 16> palette{};
        for (int n = 0; n < 16; ++n) {
            const int c = 2 * n;
            palette[n] = static_cast<uint16_t>((p == 1 ? 31 : c) | (p == 2 ? 31 : c) << 5 |
                                               (p == 3 ? 31 : c) << 10);
        }
        image.palettes.push_back(palette);
    }
    image.widthField = 64;
    image.height = 256;
    std::vector<uint8_t> indices;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) indices.push_back(static_cast<uint8_t>((x ^ y) & 15));
    }
    image.indexBytes = PackIndices(indices);
    return BuildImageSection(image);
}

// Object 0: 1500 coloured polygons. Object 1: 1500 coloured polygons and
// 30 000 textured quads whose layer changes every 2000 quads. (Object
// offsets are 16-bit: only the last object may be this large.)
std::vector<unsigned char> LargeModelData() {
    ModelData model;
    ObjectData colored;
    AddGrid(colored);
    AddColoredPolygons(colored);
    ObjectData mixed = colored;
    for (int q = 0; q < 30000; ++q) {
        TexturedQuad quad;
        for (int k = 0; k < 4; ++k) {
            quad.corners[k] = {GridVertex(q, k), static_cast<uint8_t>(k == 1 || k == 2 ? 255 : 0),
                               static_cast<uint8_t>(k >= 2 ? 255 : 0)};
        }
        quad.palette = (q / 2000) % 4;
        mixed.texturedQuads.push_back(quad);
    }
    model.objects = {colored, mixed};
    model.sections = {LargeImage()};
    return BuildModelData(model);
}

const std::vector<unsigned char>& SampleData() {
    static const std::vector<unsigned char> data = SampleModelData();
    return data;
}

const std::vector<unsigned char>& LargeData() {
    static const std::vector<unsigned char> data = LargeModelData();
    return data;
}

const std::vector<unsigned char>& LayerChangesData() {
    static const std::vector<unsigned char> data = ManyLayerChangesModelData();
    return data;
}

// The view with a loaded set, shaded, its lists built by a first frame.
class LoadedView {
public:
    LoadedView(const std::vector<unsigned char>& data, bool shaded, int model) {
        view.OnCreate();
        view.OnSize(kWindow, kWindow);
        doc.m_pModelSet =
            doc.m_pParser->Parse(data.data(), static_cast<unsigned>(data.size()), nullptr);
        doc.m_bModelLoaded = 1;
        view.OnInitialUpdate();
        view.OnCommand(shaded ? ID_RENDER_SHADING : ID_RENDER_WIREFRAME);
        view.m_nCurrentModel = model;
        view.DrawFrame();
    }
    ~LoadedView() { view.OnDestroy(); }

    int64_t Polygons() const {
        int64_t count = 0;
        for (uint32_t i = 0; i < doc.m_pModelSet->nObjects; ++i) {
            const MODELOBJECT& o = doc.m_pModelSet->pObjects[i];
            count += int64_t{o.nColorTris} + o.nColorQuads + o.nTexTris + o.nTexQuads;
        }
        return count;
    }

    CHeadlessDocHost docHost;
    CKavoDoc doc{docHost};
    CEglHost host{kWindow, kWindow};
    CKavoView view{doc, host};
};

// Compiling every list of the set, as the first frame after a load does.
void BM_BuildDisplayLists(benchmark::State& state, const std::vector<unsigned char>& (*data)(),
                          bool shaded) {
    LoadedView loaded(data(), shaded, 0);
    for (auto _ : state) {
        loaded.view.BuildDisplayLists(loaded.doc.m_pModelSet);
        glFinish();
    }
    state.counters["polygons"] = static_cast<double>(loaded.Polygons());
}

// One frame of the given model: clear, transform, the list, glFinish.
void BM_DrawFrame(benchmark::State& state, const std::vector<unsigned char>& (*data)(), bool shaded,
                  int model) {
    LoadedView loaded(data(), shaded, model);
    for (auto _ : state) loaded.view.DrawFrame();
}

}  // namespace

BENCHMARK_CAPTURE(BM_BuildDisplayLists, sample_wireframe, SampleData, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildDisplayLists, sample_shaded, SampleData, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildDisplayLists, large_wireframe, LargeData, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildDisplayLists, large_shaded, LargeData, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildDisplayLists, layer_changes_shaded, LayerChangesData, true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_DrawFrame, sample_wireframe, SampleData, false, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, sample_shaded, SampleData, true, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, large_wireframe, LargeData, false, 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, large_shaded, LargeData, true, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawFrame, layer_changes_shaded, LayerChangesData, true, 3)
    ->Unit(benchmark::kMillisecond);
