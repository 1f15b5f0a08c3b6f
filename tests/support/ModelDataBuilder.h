// Builds expanded model data (what an LZS file expands to) for tests, fuzz
// seeds, benchmarks and the bundled sample: objects, image sections, other
// sections, and hooks that make the layout wrong on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fixtures {

struct Vertex {
    int16_t x = 0, y = 0, z = 0;
};

// Corners are given in file order a, b, c, d. A vertex index is written as the
// reference index * 8.
struct TexturedCorner {
    int vertex = 0;
    uint8_t u = 0, v = 0;
};

template <std::size_t Corners>
struct TexturedPolygon {
    std::array<TexturedCorner, Corners> corners{};
    int palette = 0;  // 0 to 3, written to bits 6 and 7 of the palette byte
};
using TexturedTriangle = TexturedPolygon<3>;
using TexturedQuad = TexturedPolygon<4>;

struct ColoredCorner {
    int vertex = 0;
    uint8_t r = 0, g = 0, b = 0;
};

template <std::size_t Corners>
struct ColoredPolygon {
    std::array<ColoredCorner, Corners> corners{};
};
using ColoredTriangle = ColoredPolygon<3>;
using ColoredQuad = ColoredPolygon<4>;

struct ObjectData {
    std::vector<Vertex> vertices;
    std::vector<TexturedTriangle> texturedTriangles;
    std::vector<TexturedQuad> texturedQuads;
    std::vector<ColoredTriangle> coloredTriangles;
    std::vector<ColoredQuad> coloredQuads;

    // Written instead of the true values; the records written stay those above.
    std::optional<uint32_t> vertexBlockLength;
    std::optional<int16_t> texturedTriangleCount;
    std::optional<int16_t> texturedQuadCount;
    std::optional<int16_t> coloredTriangleCount;
    std::optional<int16_t> coloredQuadCount;
};

// One entry of the object table: the offset of an object, moved by delta
// bytes, or an empty entry (offset 0) when object is negative.
struct TableEntry {
    int object = -1;
    int delta = 0;
};

struct ModelData {
    std::vector<ObjectData> objects;
    // Sections 1 and on, in table order, back to back after section 0
    // (for instance BuildImageSection).
    std::vector<std::vector<unsigned char>> sections;
    uint8_t filler = 0;  // every byte the format leaves uninterpreted

    // Hooks for malformed data.
    std::optional<int16_t> sectionCount;           // N field; the table keeps its true size
    std::optional<uint32_t> firstSectionOffset;    // instead of 4 + 4 * N
    std::optional<int16_t> entryCount;             // M field; the table keeps its true size
    std::optional<std::vector<TableEntry>> table;  // default: each object once, in order
};

struct ImageData {
    std::vector<std::array<uint16_t, 16>> palettes;  // 15-bit colour entries
    uint16_t widthField = 0;                         // W: the image is 4 * W texels wide
    uint16_t height = 0;
    std::vector<uint8_t> indexBytes;  // the rows as stored: 2 * W bytes each

    std::optional<uint16_t> paletteCount;  // P field instead of palettes.size()
    uint32_t identifier = 0x10;
    uint32_t flags = 8;
};

std::vector<unsigned char> BuildModelData(const ModelData& model);
std::vector<unsigned char> BuildImageSection(const ImageData& image, uint8_t filler = 0);

// A 64 x 64 image section with one palette per entry, every texel of layer
// p in the colour of entries[p]. The indices (1 to 15, all of that colour)
// are scrambled, so that the section does not shrink to a third in an LZS file.
std::vector<unsigned char> BuildSolidLayersImage(const std::vector<uint16_t>& entries);

// Packs one index per texel (row by row, rows of 4 * W texels) two to a
// byte, the left texel in the low 4 bits.
std::vector<uint8_t> PackIndices(const std::vector<uint8_t>& indices);

// Offset in the built data of object i, and of the first byte after section 0.
std::size_t ObjectStart(const ModelData& model, std::size_t i);
std::size_t SectionZeroEnd(const ModelData& model);

}  // namespace fixtures
