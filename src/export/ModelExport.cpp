/*
 * Turns a loaded model set into export files: the path's suffix picks a format, the scene is
 * gathered once, and the OBJ or glTF writer builds the files in memory. ExportModelSet checks the
 * model index first, because BuildExportFiles does not.
 */
#include "export/ModelExport.h"

#include <QFileInfo>
#include <vector>

#include "export/ExportFiles.h"
#include "export/ExportScene.h"
#include "export/GltfWriter.h"
#include "export/ObjWriter.h"

std::optional<ExportFormat> ExportFormatOf(const QString& path) {
    // Only the text after the last dot counts, so "a.b.GLB" is glb.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("glb")) return ExportFormat::Glb;
    if (suffix == QLatin1String("gltf")) return ExportFormat::Gltf;
    if (suffix == QLatin1String("obj")) return ExportFormat::Obj;
    return std::nullopt;
}

std::vector<ExportFile> BuildExportFiles(const MODELSET& set, const ExportSettings& settings,
                                         ExportFormat format, const QString& path,
                                         std::optional<uint32_t> model) {
    const ExportScene scene = GatherScene(set, settings.flatShading, model);
    // Flat shading went into the gathered scene for both formats; only the glTF writer also
    // receives the settings.
    return format == ExportFormat::Obj
               ? ObjFiles(set, scene, path)
               : GltfFiles(set, scene, settings, format == ExportFormat::Glb, path);
}

bool ExportModelSet(const MODELSET& set, const ExportSettings& settings, ExportFormat format,
                    const QString& path, std::optional<uint32_t> model, QString* error) {
    if (model && *model >= set.nObjects) {
        // An empty set has no last index to print, so it gets its own words.
        const QString models =
            set.nObjects == 0 ? QStringLiteral("the set has no models")
                              : QStringLiteral("the set has models 0 to %1").arg(set.nObjects - 1);
        *error = QStringLiteral("%1: no model %2; %3").arg(path, QString::number(*model), models);
        return false;
    }
    return WriteExportFiles(BuildExportFiles(set, settings, format, path, model), error);
}
