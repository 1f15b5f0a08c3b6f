// The bundled sample model: a brick house with a window and a slate roof, a
// wooden crate with a painted lid, a little robot and a cut gem, sharing one
// 128 x 64 4-bit image with three palettes.
#pragma once

#include <vector>

#include "support/ModelDataBuilder.h"

namespace fixtures {

ModelData SampleModel();

// The sample's expanded data, and the LZS file that holds it.
std::vector<unsigned char> SampleModelData();
std::vector<unsigned char> SampleLzsFile();

}  // namespace fixtures
