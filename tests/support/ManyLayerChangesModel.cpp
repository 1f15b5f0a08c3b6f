#include "support/ManyLayerChangesModel.h"

#include <array>
#include <cstdint>
#include <random>
#include <utility>

#include "lzs/LzsEncoder.h"

namespace fixtures {

namespace {

constexpr int kImageSide = 256;
constexpr int kPalettes = 4;  // every palette number a polygon can name
constexpr int kWindow = 32;   // texels each polygon maps across and up

// Four palettes of 15 shades each (index 0 is left transparent): red, green,
// blue and yellow ramps.
std::vector<std::array<uint16_t, 16>> Palettes() {
    std::vector<std::array<uint16_t, 16>> palettes;
    for (int p = 0; p < kPalettes; ++p) {
        std::array<uint16_t, 16> palette{};
        for (int n = 1; n < 16; ++n) {
            const int full = 16 + n, low = n;
            const int r = p == 0 || p == 3 ? full : low;
            const int g = p == 1 || p == 3 ? full : low;
            const int b = p == 2 ? full : low;
            palette[n] = static_cast<uint16_t>(r | g << 5 | b << 10);
        }
        palettes.push_back(palette);
    }
    return palettes;
}

// Tiles of 16 x 16 texels in shades 1 to 15 with a darker seam round each.
std::vector<unsigned char> Image() {
    ImageData image;
    image.palettes = Palettes();
    image.widthField = kImageSide / 4;
    image.height = kImageSide;
    std::vector<uint8_t> indices;
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            const bool seam = x % 16 == 0 || y % 16 == 0;
            indices.push_back(static_cast<uint8_t>(seam ? 1 : 2 + (x / 16 * 5 + y / 16 * 3) % 14));
        }
    }
    image.indexBytes = PackIndices(indices);
    return BuildImageSection(image);
}

// A side x side grid of vertices, spacing file units apart, centred on the
// origin, over a bumpy surface.
void AddGrid(ObjectData& object, int side, int spacing, std::mt19937& random) {
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const int x = (column - side / 2) * spacing, y = (row - side / 2) * spacing;
            const int z = static_cast<int>(random() % 9) - 4 + (column % 8 == 0 ? 6 : 0);
            object.vertices.push_back(
                {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
        }
    }
}

// A cell of the grid by its corners as drawn, counter-clockwise from the
// front: bottom left, bottom right, top right, top left.
std::array<int, 4> Cell(int side, std::mt19937& random) {
    const int cells = side - 1;
    const int cell = static_cast<int>(random() % (cells * cells));
    const int v = cell / cells * side + cell % cells;
    return {v, v + 1, v + side + 1, v + side};
}

// A texel window at a random place of the image, as corner coordinates in
// the order of Cell's corners (v grows downwards in the image).
std::array<std::array<uint8_t, 2>, 4> Window(std::mt19937& random) {
    const auto u0 = static_cast<uint8_t>(random() % (kImageSide - kWindow));
    const auto v0 = static_cast<uint8_t>(random() % (kImageSide - kWindow));
    const auto u1 = static_cast<uint8_t>(u0 + kWindow), v1 = static_cast<uint8_t>(v0 + kWindow);
    return {{{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}}};
}

// The file stores a polygon's first two corners the other way round.
template <class Polygon>
void Swap01(Polygon& polygon) {
    std::swap(polygon.corners[0], polygon.corners[1]);
}

// Textured triangles (half cells) and quads (whole cells) at random cells of
// the object's grid, their palettes 0, 1, 2, 3, 0, ... one after the other,
// the quads going on from where the triangles stopped.
void AddTexturedPolygons(ObjectData& object, int side, int triangles, int quads,
                         std::mt19937& random) {
    int palette = 0;
    for (int t = 0; t < triangles; ++t) {
        const std::array<int, 4> cell = Cell(side, random);
        const auto window = Window(random);
        // Even triangles take the lower right half, odd ones the upper left.
        const std::array<int, 3> corners =
            t % 2 ? std::array<int, 3>{0, 2, 3} : std::array<int, 3>{0, 1, 2};
        TexturedTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            const int c = corners[k];
            triangle.corners[k] = {cell[c], window[c][0], window[c][1]};
        }
        Swap01(triangle);
        triangle.palette = palette;
        palette = (palette + 1) % kPalettes;
        object.texturedTriangles.push_back(triangle);
    }
    for (int q = 0; q < quads; ++q) {
        const std::array<int, 4> cell = Cell(side, random);
        const auto window = Window(random);
        TexturedQuad quad;
        for (int k = 0; k < 4; ++k) quad.corners[k] = {cell[k], window[k][0], window[k][1]};
        Swap01(quad);
        quad.palette = palette;
        palette = (palette + 1) % kPalettes;
        object.texturedQuads.push_back(quad);
    }
}

// side x side vertices (at most 64: vertex references reach 4095) and the
// given textured polygons.
ObjectData TiledObject(int side, int spacing, int triangles, int quads, std::mt19937& random) {
    ObjectData object;
    AddGrid(object, side, spacing, random);
    AddTexturedPolygons(object, side, triangles, quads, random);
    return object;
}

}  // namespace

// Object offsets are 16-bit: the three small objects come first, so that
// the large one still starts within reach.
ModelData ManyLayerChangesModel() {
    std::mt19937 random(20240611);
    ModelData model;
    for (int i = 0; i < 3; ++i) model.objects.push_back(TiledObject(16, 20, 500, 500, random));
    model.objects.push_back(TiledObject(64, 5, 14000, 15000, random));
    model.sections = {Image()};
    return model;
}

std::vector<unsigned char> ManyLayerChangesModelData() {
    return BuildModelData(ManyLayerChangesModel());
}

std::vector<unsigned char> ManyLayerChangesLzsFile() {
    const std::vector<unsigned char> data = ManyLayerChangesModelData();
    return MakeLzsFile(data.data(), data.size());
}

}  // namespace fixtures
