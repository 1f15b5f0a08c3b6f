// The many-layer-changes model (every textured polygon names another palette
// than the one before it) on the headless EGL host, as kavo-tool render
// draws it: load the file, build the lists, draw one shaded frame. Its own
// program, so that the process's peak memory is this model's alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "EglHost.h"
#include "HeadlessDocHost.h"
#include "doc/KavoDoc.h"
#include "export/OutputFile.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"
#include "support/ManyLayerChangesModel.h"

namespace {

constexpr int kWindow = 512;

// The model's LZS file in a folder of its own, removed at exit.
class ModelFile {
public:
    ModelFile() {
        const std::vector<unsigned char> bytes = fixtures::ManyLayerChangesLzsFile();
        const QString file = m_folder.filePath(QStringLiteral("layers.LZS"));
        QString reason;
        if (m_folder.isValid() && WriteWholeFile(file, reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qint64>(bytes.size()), &reason))
            m_path = file.toStdString();
        m_size = bytes.size();
    }
    const std::string& Path() const { return m_path; }  // empty when it could not be written
    size_t Size() const { return m_size; }

private:
    QTemporaryDir m_folder;
    std::string m_path;
    size_t m_size = 0;
};

int64_t TexturedPolygons(const MODELSET& set) {
    int64_t count = 0;
    for (uint32_t i = 0; i < set.nObjects; ++i)
        count += int64_t{set.pObjects[i].nTexTris} + set.pObjects[i].nTexQuads;
    return count;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Window created, file opened, shaded: the frame of the render-mode command
// builds every list and draws model 0; then the window is destroyed.
void BM_LoadBuildAndDrawShaded(benchmark::State& state) {
    static const ModelFile file;
    if (file.Path().empty()) {
        state.SkipWithError("cannot write the model file");
        return;
    }
    int64_t polygons = 0;
    for (auto _ : state) {
        CHeadlessDocHost docHost;
        CKavoDoc doc(docHost);
        CEglHost host(kWindow, kWindow);
        CKavoView view(doc, host);
        view.OnCreate();
        view.OnSize(kWindow, kWindow);
        doc.OnOpenDocument(file.Path());
        if (!doc.m_bModelLoaded) {
            state.SkipWithError("the model file does not load");
            break;
        }
        view.OnInitialUpdate();
        view.OnCommand(ID_RENDER_SHADING);
        polygons = TexturedPolygons(*doc.m_pModelSet);
        view.OnDestroy();
    }
    state.counters["file_KB"] = static_cast<double>(file.Size()) / 1024.0;
    state.counters["textured_polygons"] = static_cast<double>(polygons);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

}  // namespace

BENCHMARK(BM_LoadBuildAndDrawShaded)->Unit(benchmark::kMillisecond);
