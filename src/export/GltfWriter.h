// glTF 2.0 of a gathered scene: one unlit material per texture layer drawn
// and one for the corner colours, one mesh and one node per object. Packed
// as a .glb (the PNGs inside its buffer), or as a .gltf with STEM.bin and
// STEM_P.png beside it.
#pragma once

#include <QString>
#include <vector>

#include "export/ExportFiles.h"
#include "export/ExportScene.h"
#include "export/ModelExport.h"

// The files to write, side files first, the main file (path) last.
std::vector<ExportFile> GltfFiles(const MODELSET& set, const ExportScene& scene,
                                  const ExportSettings& settings, bool binary, const QString& path);
