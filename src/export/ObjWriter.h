// Wavefront OBJ of a gathered scene: "o model N" per object, vertices with
// their colours, polygons kept as triangles and quads; an .mtl beside it with
// a white material for the corner colours and one per texture layer drawn,
// whose PNG goes beside it too.
#pragma once

#include <QString>
#include <vector>

#include "export/ExportFiles.h"
#include "export/ExportScene.h"

// The files to write, side files first, the main file (path) last.
std::vector<ExportFile> ObjFiles(const MODELSET& set, const ExportScene& scene,
                                 const QString& path);
