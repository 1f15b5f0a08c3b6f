#include "support/LargeModel.h"

#include <array>
#include <cstdint>

#include "support/ModelDataBuilder.h"

namespace fixtures {

namespace {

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
}  // namespace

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

}  // namespace fixtures
