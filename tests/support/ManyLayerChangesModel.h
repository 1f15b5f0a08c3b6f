// A model whose textured polygons change palette at every polygon: a
// 256 x 256 image with four palettes, three small tiled objects and one
// large one, 32 000 textured polygons in all; about 600 KB as an LZS file.
#pragma once

#include <vector>

#include "support/ModelDataBuilder.h"

namespace fixtures {

ModelData ManyLayerChangesModel();

// The model's expanded data, and the LZS file that holds it.
std::vector<unsigned char> ManyLayerChangesModelData();
std::vector<unsigned char> ManyLayerChangesLzsFile();

}  // namespace fixtures
