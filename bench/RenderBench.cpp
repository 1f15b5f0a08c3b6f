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
#include "support/LargeModel.h"
#include "support/ManyLayerChangesModel.h"
#include "support/ModelDataBuilder.h"
#include "support/SampleModel.h"

namespace {

using namespace fixtures;

constexpr int kWindow = 512;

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
