// A large model set for benchmarks: object 0 has 1500 coloured polygons on a
// 32 x 32 vertex grid; object 1 the same and 30 000 textured quads whose
// layer changes every 2000 quads, over a 256 x 256 image with four palettes.
// 33 000 polygons in all.
#pragma once

#include <vector>

namespace fixtures {

// The expanded model data.
std::vector<unsigned char> LargeModelData();

}  // namespace fixtures
