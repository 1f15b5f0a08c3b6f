// Export of a loaded model set to glTF 2.0 (.glb, or .gltf with its .bin and
// PNGs) and Wavefront OBJ (.obj with its .mtl and PNGs): what the view shows
// in shaded mode, object for object. Safe to call on several threads at once.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "export/ExportFiles.h"
#include "model/ModelRecords.h"

enum class ExportFormat { Glb, Gltf, Obj };

// The view's settings that change what is drawn.
struct ExportSettings {
    bool flatShading = false;   // the view's m_bFlatShading
    bool linearFilter = false;  // the view's m_bLinearFilter
};

// The format named by the path's extension (.glb, .gltf, .obj, any case); nullopt for any other.
std::optional<ExportFormat> ExportFormatOf(const QString& path);

// The files of an export of the set (or only object `model` of it, which must be below nObjects)
// to path in format, in memory, in the order they are written: the side files first, the main
// file (path) last.
std::vector<ExportFile> BuildExportFiles(const MODELSET& set, const ExportSettings& settings,
                                         ExportFormat format, const QString& path,
                                         std::optional<uint32_t> model);

// Writes the set (or only object `model` of it) to path in format, with its side files beside it,
// each whole or not at all. True when all was written; otherwise false with *error = "PATH:
// reason".
bool ExportModelSet(const MODELSET& set, const ExportSettings& settings, ExportFormat format,
                    const QString& path, std::optional<uint32_t> model, QString* error);
