/*
 * Builds the model sets that the export tests write out, and reads the written files back into one
 * common form. A Drawing lists objects, with their polygons grouped by texture layer and kColours
 * for the untextured ones. ExpectedDrawing makes it straight from a parsed set, GltfDrawing and
 * ObjDrawing from files, and SameDrawing compares two of them exactly. The expected side first
 * needs AsTriangles for glTF, which has no quads, and WithUpwardV for OBJ, whose v runs upwards.
 * Faults in a file are recorded as test failures or, for GLB, as text in GlbChunks.
 */
#include "ExportFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

namespace exportfx {

namespace {

using fixtures::ModelData;
using fixtures::ObjectData;

struct Rgb {
    uint8_t r, g, b;
};

// Returns the index of the new vertex for use in corners. Coordinates must lie in -32768 to 32767,
// since they are cast to 16 bits.
int AddVertex(ObjectData& object, int x, int y, int z) {
    object.vertices.push_back(
        {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
    return static_cast<int>(object.vertices.size()) - 1;
}

// Counter-clockwise seen from +z: bottom left, bottom right, top right, top left.
std::array<int, 4> AddRectangle(ObjectData& object, int x0, int y0, int x1, int y1, int z) {
    // A braced list is evaluated from left to right, so the four vertices get consecutive indices
    // in this order. LargeObjectSet relies on this when it works out indices by itself.
    return {AddVertex(object, x0, y0, z), AddVertex(object, x1, y0, z),
            AddVertex(object, x1, y1, z), AddVertex(object, x0, y1, z)};
}

// Polygons are given in drawing order; the file holds the first two corners
// the other way round.
template <class Polygon>
Polygon InFileOrder(Polygon polygon) {
    // Whole corners are exchanged, so a colour or texel stays with its vertex: 0, 1, 2 is stored
    // as 1, 0, 2. The parser exchanges them again, which brings back the drawing order.
    std::swap(polygon.corners[0], polygon.corners[1]);
    return polygon;
}

// Corner k takes vertex k and colour k, both in drawing order. Callers name N themselves, because
// it cannot be deduced from nested braces. The vertex indices are not checked, which lets the sets
// hold corners that do not exist.
template <std::size_t N>
fixtures::ColoredPolygon<N> Colored(const std::array<int, N>& vertices,
                                    const std::array<Rgb, N>& colors) {
    fixtures::ColoredPolygon<N> polygon;
    for (std::size_t k = 0; k < N; ++k) {
        polygon.corners[k] = {vertices[k], colors[k].r, colors[k].g, colors[k].b};
    }
    return InFileOrder(polygon);
}

// Works like Colored, with texel positions in place of colours. A position is stored in one byte,
// so 256 becomes 0. The palette number is passed on unchecked, so a set can name a palette that
// its image does not have.
template <std::size_t N>
fixtures::TexturedPolygon<N> Textured(const std::array<int, N>& vertices,
                                      const std::array<std::pair<int, int>, N>& texels,
                                      int palette) {
    fixtures::TexturedPolygon<N> polygon;
    for (std::size_t k = 0; k < N; ++k) {
        polygon.corners[k] = {vertices[k], static_cast<uint8_t>(texels[k].first),
                              static_cast<uint8_t>(texels[k].second)};
    }
    polygon.palette = palette;
    return InFileOrder(polygon);
}

// Texels u0..u1 across, v0..v1 down the image, on a rectangle's corners.
fixtures::TexturedQuad TexturedRectangle(const std::array<int, 4>& vertices, int u0, int v0, int u1,
                                         int v1, int palette) {
    // Image rows run downwards, so the rectangle's bottom corners take v1 and its top corners v0.
    // With (0, 0, 32, 16) the bottom left corner gets (0, 16) and the top right one (32, 0).
    return Textured<4>(vertices, {{{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}}}, palette);
}

// Four squares side by side in a row, textured with the texels (u0, v0) to
// (u1, v1) of layers 0 to 3 in turn.
void AddLayerRow(ObjectData& object, int u0, int v0, int u1, int v1) {
    for (int palette = 0; palette < 4; ++palette) {
        // The squares start at x = -200, -100, 0 and 100, so they touch without overlapping.
        const int x0 = -200 + 100 * palette;
        object.texturedQuads.push_back(TexturedRectangle(
            AddRectangle(object, x0, -50, x0 + 100, 50, 0), u0, v0, u1, v1, palette));
    }
}

// Palette j: a colour per entry that differs from entry to entry and from
// palette to palette.
std::array<uint16_t, 16> PaletteNumbered(int j) {
    // Red takes the low five bits, green the next five and blue the five above, and & 31 keeps a
    // sum inside its five bits. Entry 1 of palette 1 has red 2 + 5 = 7, green 33 & 31 = 1 and blue
    // 7 + 1 = 8. Blue alone already tells the 16 entries apart, as 7 * n takes a different value
    // modulo 32 for n from 0 to 15.
    std::array<uint16_t, 16> palette{};
    for (int n = 0; n < 16; ++n) {
        const int red = (2 * n + 5 * j) & 31, green = (31 - n + 3 * j) & 31,
                  blue = (7 * n + j) & 31;
        palette[n] = static_cast<uint16_t>(red | green << 5 | blue << 10);
    }
    return palette;
}

// An image section 4 * widthField x height texels with palettes 0..count-1;
// the index of texel (x, y) is (x + 2y) mod 16, so index 0 (transparent)
// comes up in every row.
std::vector<unsigned char> ImageSection(int widthField, int height, int paletteCount) {
    fixtures::ImageData image;
    for (int j = 0; j < paletteCount; ++j) image.palettes.push_back(PaletteNumbered(j));
    image.widthField = static_cast<uint16_t>(widthField);
    image.height = static_cast<uint16_t>(height);
    // One index per texel, row by row from the top, before PackIndices puts them into bytes. The
    // first row starts 0, 1, 2 and the second 2, 3, 4, so a row or column that is out of place
    // changes the picture.
    std::vector<uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 4 * widthField; ++x) indices.push_back((x + 2 * y) % 16);
    }
    image.indexBytes = fixtures::PackIndices(indices);
    return fixtures::BuildImageSection(image);
}

}  // namespace

// The smallest set with both kinds of polygon: a coloured triangle and a textured quad on the same
// four vertices, then an empty object. The image is 64 x 64 and fills its layer, so texel 32
// becomes 0.5 and texel 16 becomes 0.25, numbers short enough to write out in a test.
ModelData TinySet() {
    ModelData model;
    ObjectData object;
    const auto a = AddRectangle(object, -100, -100, 100, 100, 0);
    object.coloredTriangles.push_back(
        Colored<3>({a[0], a[1], a[2]}, {{{255, 128, 0}, {0, 0, 255}, {1, 2, 3}}}));
    object.texturedQuads.push_back(TexturedRectangle(a, 0, 0, 32, 16, 0));
    model.objects = {object, ObjectData{}};
    model.sections.push_back(ImageSection(16, 64, 1));
    return model;
}

// Puts many cases into one set: an object with the four kinds of polygon, an empty one, and one
// with extreme coordinates, a missing vertex and a missing layer. The 40 x 20 image is smaller
// than its 64 x 64 layer, fitting once across and three times down, so u is divided by 64 and v by
// 192.
ModelData MixedSet() {
    ModelData model;
    ObjectData first;
    const auto a = AddRectangle(first, -150, -100, 150, 100, 0);
    const auto b = AddRectangle(first, -120, -80, 130, 90, -50);
    const auto c = AddRectangle(first, 10, 20, 140, 95, 30);
    const auto d = AddRectangle(first, -140, -95, -20, -5, 31);
    first.coloredTriangles.push_back(
        Colored<3>({a[0], a[1], a[2]}, {{{255, 0, 0}, {0, 128, 255}, {10, 200, 77}}}));
    first.coloredTriangles.push_back(
        Colored<3>({a[0], a[2], a[3]}, {{{255, 0, 0}, {10, 200, 77}, {3, 4, 5}}}));
    first.coloredQuads.push_back(
        Colored<4>(b, {{{0, 0, 0}, {255, 255, 255}, {1, 2, 3}, {254, 253, 252}}}));
    first.texturedTriangles.push_back(
        Textured<3>({a[0], a[2], a[3]}, {{{0, 0}, {39, 19}, {0, 19}}}, 0));
    first.texturedQuads.push_back(TexturedRectangle(c, 0, 0, 40, 20, 1));
    first.texturedQuads.push_back(TexturedRectangle(d, 5, 5, 35, 15, 0));
    // Lies on the same vertices and palette as the quad on c above but has other texels, so the
    // two cannot share corners.
    first.texturedQuads.push_back(TexturedRectangle(c, 3, 1, 7, 19, 1));
    model.objects.push_back(first);

    // Stands between two drawn objects, so that a reader or writer that skips it would shift the
    // number of the third.
    model.objects.push_back(ObjectData{});

    ObjectData third;
    // These are the lowest and highest values of a 16-bit coordinate.
    const auto e = AddRectangle(third, -32768, -32768, 32767, 32767, 1);
    const auto f = AddRectangle(third, -7, -3, 11, 13, -32768);
    // The object has eight vertices, so corner 99 does not exist and this quad is left out of the
    // drawing, while the next one on the same rectangle stays.
    third.coloredQuads.push_back(
        Colored<4>({e[0], e[1], 99, e[3]}, {{{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}}}));
    third.coloredQuads.push_back(
        Colored<4>(e, {{{128, 64, 32}, {16, 8, 4}, {2, 1, 0}, {200, 100, 50}}}));
    // The image has palettes 0 to 2, so palette 3 has no layer and the quad is expected white and
    // untextured.
    third.texturedQuads.push_back(TexturedRectangle(f, 0, 0, 40, 20, 3));
    third.texturedTriangles.push_back(
        Textured<3>({f[0], f[1], f[2]}, {{{1, 2}, {38, 2}, {38, 17}}}, 2));
    third.texturedTriangles.push_back(
        Textured<3>({f[0], f[2], f[3]}, {{{1, 2}, {38, 17}, {1, 17}}}, 2));
    model.objects.push_back(third);

    model.sections.push_back(ImageSection(10, 20, 3));
    return model;
}

// No image section is added, so the set has no layers. The textured polygons name palettes 0 and 1
// all the same, and both must turn up among the untextured ones.
ModelData NoTextureSet() {
    ModelData model;
    ObjectData object;
    const auto a = AddRectangle(object, -100, -100, 100, 100, 0);
    const auto b = AddRectangle(object, -50, -50, 50, 50, 20);
    object.coloredTriangles.push_back(
        Colored<3>({a[0], a[1], a[2]}, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}));
    object.texturedQuads.push_back(TexturedRectangle(b, 0, 0, 63, 63, 0));
    object.texturedTriangles.push_back(
        Textured<3>({a[0], a[2], a[3]}, {{{4, 4}, {60, 60}, {4, 60}}}, 1));
    model.objects.push_back(object);
    return model;
}

// Two ways of drawing nothing: an object without polygons, and one whose polygons each have a
// corner that does not exist. The image is there, so that a test can tell whether it is written
// without being used.
ModelData NothingDrawnSet() {
    ModelData model;
    model.objects.push_back(ObjectData{});
    ObjectData object;
    const auto a = AddRectangle(object, -100, -100, 100, 100, 0);
    // The vertices are 0 to 3, so 5 is past the end; the quad below uses -1 for the other side.
    object.coloredTriangles.push_back(
        Colored<3>({a[0], a[1], 5}, {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}}));
    object.texturedQuads.push_back(TexturedRectangle({-1, a[1], a[2], a[3]}, 0, 0, 8, 8, 0));
    model.objects.push_back(object);
    model.sections.push_back(ImageSection(16, 64, 1));
    return model;
}

// The image has 16 palettes, but the polygons use 0 to 3. The second object draws with palette 3
// again, so one layer serves two objects.
ModelData SixteenPaletteSet() {
    ModelData model;
    ObjectData first;
    // Texel 64 of a 64-texel layer gives exactly 1, the far edge of the image.
    AddLayerRow(first, 0, 0, 64, 64);
    model.objects.push_back(first);
    ObjectData second;
    const auto a = AddRectangle(second, -100, -100, 100, 100, 0);
    second.texturedTriangles.push_back(
        Textured<3>({a[0], a[1], a[2]}, {{{0, 63}, {63, 63}, {63, 0}}}, 3));
    model.objects.push_back(second);
    model.sections.push_back(ImageSection(16, 64, 16));
    return model;
}

// Size, depth, colours and texels change with the object's number, so two objects put in each
// other's place do not compare equal. Object 255, for instance, starts its triangle with the
// colour 255, 0, 127.
ModelData ManyObjectSet() {
    ModelData model;
    for (int i = 0; i < 256; ++i) {
        ObjectData object;
        const auto a = AddRectangle(object, -i, -100, 100 + i, 100, i);
        const auto u = static_cast<uint8_t>(i);
        object.coloredTriangles.push_back(Colored<3>(
            {a[0], a[1], a[2]}, {{{u, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)},
                                  {0, 0, u},
                                  {u, u, u}}}));
        // The palettes alternate, so both layers are used across the whole set and neither by all
        // objects.
        object.texturedQuads.push_back(TexturedRectangle(a, 0, i % 64, 63, 63, i % 2));
        model.objects.push_back(object);
    }
    model.sections.push_back(ImageSection(16, 64, 2));
    return model;
}

ModelData LargeObjectSet() {
    ModelData model;
    ObjectData object;
    // References reach vertex 4095: 1024 squares of 4 vertices, each under
    // quads that differ in their texels.
    for (int square = 0; square < 1024; ++square) {
        // Lays the squares out 32 to a row with a gap of 1 between them. Square 33 goes to x = 2,
        // y = 2.
        const int x = 2 * (square % 32), y = 2 * (square / 32);
        AddRectangle(object, x, y, x + 1, y + 1, 0);
    }
    for (int q = 0; q < 16500; ++q) {
        // AddRectangle added four vertices per square, so square s starts at vertex 4 * s. Quads q
        // and q + 1024 share a square and u, but their v is 4 rows apart. No two quads thus agree
        // in both vertex and texel at a corner, and the 66000 corners stay distinct even if equal
        // ones were merged.
        const int first = 4 * (q % 1024), u = q % 256, v = q / 256;
        object.texturedQuads.push_back(
            TexturedRectangle({first, first + 1, first + 2, first + 3}, u, v, u + 1, v + 1, 0));
    }
    model.objects.push_back(object);
    model.sections.push_back(ImageSection(64, 256, 1));
    return model;
}

// For the four kinds of polygon, the set holds four with a bad corner and then one good one.
ModelData OutOfRangeSet() {
    ModelData model;
    ObjectData object;
    const int v0 = AddVertex(object, -100, -100, 0);
    const int v1 = AddVertex(object, 100, -100, 0);
    const int v2 = AddVertex(object, 100, 100, 0);
    const int v3 = AddVertex(object, -100, 100, 0);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // The vertices are 0 to 3: -1 and 4 are the nearest values outside, the other two lie far off.
    // The bad corner is the second, fourth, first and third in turn, so checking part of a
    // polygon's corners is not enough.
    for (int outside : {-1, 4, 4000, -4096}) {
        object.coloredTriangles.push_back(Colored<3>({v0, outside, v2}, {{red, green, blue}}));
        object.coloredQuads.push_back(Colored<4>({v0, v1, v2, outside}, {{red, green, blue, red}}));
        object.texturedTriangles.push_back(
            Textured<3>({outside, v1, v2}, {{{0, 0}, {8, 0}, {8, 8}}}, 0));
        object.texturedQuads.push_back(TexturedRectangle({v0, v1, outside, v3}, 0, 0, 8, 8, 0));
    }
    // The good polygons come after the bad ones, so a loop that stops at a bad one instead of
    // skipping it loses them.
    object.coloredTriangles.push_back(Colored<3>({v0, v1, v2}, {{red, green, blue}}));
    object.coloredQuads.push_back(Colored<4>({v0, v1, v2, v3}, {{blue, green, red, blue}}));
    object.texturedTriangles.push_back(Textured<3>({v0, v2, v3}, {{{0, 0}, {8, 8}, {0, 8}}}, 0));
    object.texturedQuads.push_back(TexturedRectangle({v0, v1, v2, v3}, 0, 0, 8, 8, 0));
    model.objects.push_back(object);
    model.sections.push_back(ImageSection(16, 64, 1));
    return model;
}

// The image has two palettes, while the row uses palettes 0 to 3 and the triangle palette 3. Two
// quads keep a texture, and two quads and the triangle do not.
ModelData MissingLayerSet() {
    ModelData model;
    ObjectData object;
    AddLayerRow(object, 8, 8, 56, 56);
    const auto a = AddRectangle(object, -100, 60, 100, 160, 0);
    object.texturedTriangles.push_back(
        Textured<3>({a[0], a[1], a[2]}, {{{0, 63}, {63, 63}, {63, 0}}}, 3));
    model.objects.push_back(object);
    model.sections.push_back(ImageSection(16, 64, 2));
    return model;
}

// GoogleTest finds this by argument lookup and shows the case's name in place of its raw bytes.
void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

// The two flags are flat shading and linear filtering, in that order, and the last value picks one
// object. The sets are named as functions and not called here, so the list is cheap to make.
std::vector<SetCase> RoundTripCases() {
    // Left empty, which stands for the whole set.
    const std::optional<uint32_t> all;
    return {
        {"Sample", fixtures::SampleModel, false, false, all},
        {"SampleFlatShading", fixtures::SampleModel, true, false, all},
        {"SampleLinearFilter", fixtures::SampleModel, false, true, all},
        {"SampleModel2Only", fixtures::SampleModel, false, false, 2},
        {"Mixed", MixedSet, false, false, all},
        {"MixedFlatShading", MixedSet, true, false, all},
        {"MixedEmptyObjectOnly", MixedSet, false, false, 1},
        {"MixedModel2Only", MixedSet, false, false, 2},
        {"NoTexture", NoTextureSet, false, false, all},
        {"NothingDrawn", NothingDrawnSet, false, false, all},
        {"SixteenPalettes", SixteenPaletteSet, false, false, all},
        {"ManyObjects", ManyObjectSet, false, false, all},
        {"ManyObjectsModel255Only", ManyObjectSet, false, false, 255},
        {"LargeObject", LargeObjectSet, false, false, all},
        {"CornersOutOfRange", OutOfRangeSet, false, false, all},
        {"PalettesPastTheLastLayer", MissingLayerSet, false, false, all},
    };
}

// --- What is drawn

bool operator==(const Corner& a, const Corner& b) {
    // Compares the bits, with no tolerance: a float that is off in its last place counts as
    // different, and so do 0 and -0.
    return std::memcmp(a.position, b.position, sizeof a.position) == 0 &&
           std::memcmp(a.color, b.color, sizeof a.color) == 0 &&
           std::memcmp(a.texCoord, b.texCoord, sizeof a.texCoord) == 0;
}

std::ostream& operator<<(std::ostream& out, const Corner& c) {
    // Nine significant digits are enough to tell any two floats apart, so a difference found by
    // the exact comparison can be seen in the message.
    out.precision(9);
    return out << "(" << c.position[0] << ", " << c.position[1] << ", " << c.position[2] << ") rgb("
               << c.color[0] << ", " << c.color[1] << ", " << c.color[2] << ") uv(" << c.texCoord[0]
               << ", " << c.texCoord[1] << ")";
}

// Works out from the parsed set what an export must show, without using any export code. Polygons
// keep the order coloured triangles, coloured quads, textured triangles, textured quads. An object
// without polygons is kept with no groups, since a group comes into being when its first polygon
// is added.
Drawing ExpectedDrawing(const MODELSET& set, bool flatShading, std::optional<uint32_t> model) {
    Drawing drawing;
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        // The loop goes over the other objects too, so that the chosen one keeps its number in its
        // name.
        if (model && *model != i) continue;
        const MODELOBJECT& object = set.pObjects[i];
        DrawnObject drawn{"model " + std::to_string(i), {}};
        // Must be called before cornerAt, which uses the index on pVertices without a check.
        const auto inRange = [&](const int32_t* indices, int corners) {
            for (int k = 0; k < corners; ++k) {
                if (indices[k] < 0 || indices[k] >= object.nVertices) return false;
            }
            return true;
        };
        // A corner starts out white with texel position 0, 0, which is what an untextured polygon
        // without a layer is expected to keep.
        const auto cornerAt = [&](int32_t index) {
            const VERTEX& v = object.pVertices[index];
            return Corner{
                {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)},
                {255, 255, 255},
                {0.0f, 0.0f}};
        };

        for (int n = 0; n < object.nColorTris + object.nColorQuads; ++n) {
            const bool triangle = n < object.nColorTris;
            const int corners = triangle ? 3 : 4;
            // Triangles and quads share one array of corners, triangles first. With 2 triangles, n
            // = 3 is the second quad and starts at 3 * 2 + 4 * 1 = 10.
            const int first =
                triangle ? 3 * n : 3 * object.nColorTris + 4 * (n - object.nColorTris);
            if (!inRange(object.pColorIndices + first, corners)) continue;
            Polygon polygon;
            for (int k = 0; k < corners; ++k) {
                Corner corner = cornerAt(object.pColorIndices[first + k]);
                // With flat shading the corners all take the colour of the polygon's last corner,
                // at first + 2 for a triangle and first + 3 for a quad.
                const COLOR3& c = object.pColors[flatShading ? first + corners - 1 : first + k];
                // Going back to bytes makes the colours comparable with those read from OBJ text
                // and from linear glTF values.
                corner.color[0] = static_cast<int>(std::lround(c.r * 255.0));
                corner.color[1] = static_cast<int>(std::lround(c.g * 255.0));
                corner.color[2] = static_cast<int>(std::lround(c.b * 255.0));
                polygon.push_back(corner);
            }
            drawn.groups[kColours].push_back(polygon);
        }

        for (int n = 0; n < object.nTexTris + object.nTexQuads; ++n) {
            const bool triangle = n < object.nTexTris;
            const int corners = triangle ? 3 : 4;
            // Textured triangles and quads have arrays of their own, so p counts from 0 again for
            // the quads.
            const int p = triangle ? n : n - object.nTexTris;
            const int32_t* indices =
                (triangle ? object.pTriIndices : object.pQuadIndices) + corners * p;
            const TEXCOORD* coords =
                (triangle ? object.pTriTexCoords : object.pQuadTexCoords) + corners * p;
            const int palette = (triangle ? object.pTriPalettes : object.pQuadPalettes)[p];
            if (!inRange(indices, corners)) continue;
            // A palette number past the last layer, or a set without texels, sends the polygon to
            // the untextured group in white.
            const bool textured = set.pTexels && palette >= 0 && palette < set.nTexLayers;
            Polygon polygon;
            for (int k = 0; k < corners; ++k) {
                Corner corner = cornerAt(indices[k]);
                if (textured) {
                    corner.texCoord[0] = coords[k].u;
                    corner.texCoord[1] = coords[k].v;
                }
                polygon.push_back(corner);
            }
            drawn.groups[textured ? palette : kColours].push_back(polygon);
        }
        drawing.push_back(drawn);
    }
    return drawing;
}

// Brings the expected drawing into the shape of a glTF file. Groups and the order of polygons are
// kept, and the two halves of a quad follow each other in its place.
Drawing AsTriangles(const Drawing& drawing) {
    Drawing result = drawing;
    for (DrawnObject& object : result) {
        for (auto& group : object.groups) {
            std::vector<Polygon> triangles;
            for (const Polygon& p : group.second) {
                if (p.size() == 4) {
                    // The cut runs from corner 1 to corner 3, as in the exporter's indices 0, 1, 3
                    // and 1, 2, 3. A cut along the other diagonal would give other triangles and
                    // fail the comparison.
                    triangles.push_back({p[0], p[1], p[3]});
                    triangles.push_back({p[1], p[2], p[3]});
                } else {
                    triangles.push_back(p);
                }
            }
            group.second = triangles;
        }
    }
    return result;
}

// Turns v over for comparison with OBJ: 0.25 becomes 0.75. The result is a copy, so one expected
// drawing can serve both formats.
Drawing WithUpwardV(const Drawing& drawing) {
    Drawing result = drawing;
    for (DrawnObject& object : result) {
        for (auto& group : object.groups) {
            // Untextured corners hold 0, 0 because they have no texel position, so turning them
            // over would wrongly expect 1.
            if (group.first == kColours) continue;
            for (Polygon& polygon : group.second) {
                for (Corner& corner : polygon) corner.texCoord[1] = 1.0f - corner.texCoord[1];
            }
        }
    }
    return result;
}

::testing::AssertionResult SameDrawing(const Drawing& actual, const Drawing& expected) {
    // Reports the first difference with its place. The checks go from the outside in, and the
    // later ones depend on the earlier: the indices into actual are valid because the counts were
    // found equal.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << actual.size() << " objects, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const DrawnObject& a = actual[i];
        const DrawnObject& e = expected[i];
        if (a.name != e.name) {
            return ::testing::AssertionFailure() << "object " << i << " is named \"" << a.name
                                                 << "\", expected \"" << e.name << "\"";
        }
        // The sets of layers must agree before the polygons are compared, as a.groups.at below
        // throws for a layer that is not there.
        std::vector<int> aKeys, eKeys;
        for (const auto& g : a.groups) aKeys.push_back(g.first);
        for (const auto& g : e.groups) eKeys.push_back(g.first);
        if (aKeys != eKeys) {
            return ::testing::AssertionFailure()
                   << a.name << ": " << aKeys.size() << " materials, expected " << eKeys.size();
        }
        for (const auto& group : e.groups) {
            const std::vector<Polygon>& ap = a.groups.at(group.first);
            const std::vector<Polygon>& ep = group.second;
            if (ap.size() != ep.size()) {
                return ::testing::AssertionFailure()
                       << a.name << " material " << group.first << ": " << ap.size()
                       << " polygons, expected " << ep.size();
            }
            for (std::size_t n = 0; n < ep.size(); ++n) {
                if (ap[n].size() != ep[n].size()) {
                    return ::testing::AssertionFailure()
                           << a.name << " material " << group.first << " polygon " << n << ": "
                           << ap[n].size() << " corners, expected " << ep[n].size();
                }
                for (std::size_t k = 0; k < ep[n].size(); ++k) {
                    if (!(ap[n][k] == ep[n][k])) {
                        return ::testing::AssertionFailure()
                               << a.name << " material " << group.first << " polygon " << n
                               << " corner " << k << ": " << ap[n][k] << ", expected " << ep[n][k];
                    }
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Lists the materials that a drawing needs, once each over all objects. The map is ordered by
// layer number, so palette_2 comes before palette_10, which sorting the names would reverse.
std::vector<std::string> MaterialsOf(const Drawing& drawing) {
    std::map<int, std::string> used;
    for (const DrawnObject& object : drawing) {
        for (const auto& group : object.groups) {
            used[group.first] =
                group.first == kColours ? "colour" : "palette_" + std::to_string(group.first);
        }
    }
    std::vector<std::string> names;
    for (const auto& name : used) names.push_back(name.second);
    return names;
}

// The reverse of the naming in MaterialsOf: "palette_3" gives 3. "palette_" and names of another
// form give nullopt.
std::optional<int> LayerOfMaterial(const std::string& name) {
    if (name == "colour") return kColours;
    const std::string prefix = "palette_";
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) {
        return std::nullopt;
    }
    // std::stoi alone would accept "3x" as 3 and take a sign or leading spaces, so the rest of the
    // name is checked for digits first.
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
    }
    return std::stoi(name.substr(prefix.size()));
}

// --- glTF

tinygltf::Model LoadGltf(const QString& path) {
    // The ending of the name decides between the binary and the text loader. A warning fails the
    // test as well as an error does. The model is returned even then, so a test that goes on may
    // fail again in at().
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    const std::string file = QFile::encodeName(path).toStdString();
    const bool loaded = path.endsWith(QLatin1String(".glb"))
                            ? loader.LoadBinaryFromFile(&model, &error, &warning, file)
                            : loader.LoadASCIIFromFile(&model, &error, &warning, file);
    EXPECT_TRUE(loaded) << error;
    EXPECT_EQ(warning, "");
    return model;
}

// Returns the values of one accessor in a flat list, count times components long, and sets
// components. Double holds floats and 32-bit indices exactly, so one return type does for both.
std::vector<double> AccessorValues(const tinygltf::Model& model, int index, int* components) {
    std::vector<double> values;
    const tinygltf::Accessor& accessor = model.accessors.at(index);
    const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
    const tinygltf::Buffer& buffer = model.buffers.at(view.buffer);
    *components = tinygltf::GetNumComponentsInType(accessor.type);
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    // A stride of 0 means that the elements follow each other without gaps: three floats make 12
    // bytes.
    const std::size_t stride = view.byteStride ? view.byteStride : *components * size;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element has to end inside the view, and the view inside the buffer. Three positions
    // of 12 bytes end at start + 2 * 12 + 12. A count of 0 is caught first, since count - 1 would
    // wrap round to a huge number.
    if (accessor.count == 0 ||
        start + (accessor.count - 1) * stride + *components * size >
            view.byteOffset + view.byteLength ||
        view.byteOffset + view.byteLength > buffer.data.size()) {
        ADD_FAILURE() << "accessor " << index << " lies outside its view or buffer";
        return values;
    }
    for (std::size_t i = 0; i < accessor.count; ++i) {
        for (int c = 0; c < *components; ++c) {
            const unsigned char* at = buffer.data.data() + start + i * stride + c * size;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    // Copied with memcpy because the address in a byte buffer need not be aligned
                    // for a float.
                    float value;
                    std::memcpy(&value, at, 4);
                    values.push_back(value);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t value;
                    std::memcpy(&value, at, 2);
                    values.push_back(value);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t value;
                    std::memcpy(&value, at, 4);
                    values.push_back(value);
                    break;
                }
                default:
                    ADD_FAILURE() << "accessor " << index << ": component type "
                                  << accessor.componentType;
                    return {};
            }
        }
    }
    return values;
}

// Encodes a linear value as sRGB and rounds it to a byte, as a viewer does for the screen:
// 0.2158605 gives 0.50196, which is byte 128. Small values take the straight part: 0.000303527 *
// 12.92 * 255 is 1.
int ScreenByte(double linear) {
    const double srgb =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(srgb * 255.0));
}

// Follows the scene's nodes to their meshes and turns the primitives back into polygons, which are
// all triangles here. The result is to be compared with AsTriangles of the expected drawing.
Drawing GltfDrawing(const tinygltf::Model& model) {
    Drawing drawing;
    if (model.scenes.empty()) return drawing;
    // tinygltf gives -1 when the file names no default scene; the first one is taken then.
    const tinygltf::Scene& scene = model.scenes.at(model.defaultScene < 0 ? 0 : model.defaultScene);
    for (int n : scene.nodes) {
        const tinygltf::Node& node = model.nodes.at(n);
        DrawnObject object{node.name, {}};
        // A node without a mesh still becomes an object, with no groups, just as ExpectedDrawing
        // keeps an empty one.
        if (node.mesh >= 0) {
            for (const tinygltf::Primitive& primitive : model.meshes.at(node.mesh).primitives) {
                EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
                const std::optional<int> layer =
                    LayerOfMaterial(model.materials.at(primitive.material).name);
                EXPECT_TRUE(layer) << model.materials.at(primitive.material).name;
                int components = 0;
                const std::vector<double> positions =
                    AccessorValues(model, primitive.attributes.at("POSITION"), &components);
                EXPECT_EQ(components, 3);
                std::vector<double> colors, texCoords;
                if (primitive.attributes.count("COLOR_0")) {
                    colors = AccessorValues(model, primitive.attributes.at("COLOR_0"), &components);
                    EXPECT_EQ(components, 3);
                }
                if (primitive.attributes.count("TEXCOORD_0")) {
                    texCoords =
                        AccessorValues(model, primitive.attributes.at("TEXCOORD_0"), &components);
                    EXPECT_EQ(components, 2);
                }
                const std::vector<double> indices =
                    AccessorValues(model, primitive.indices, &components);
                // An unknown material has already failed the check above. The key -99 keeps its
                // polygons in a group that no palette number can reach, so they do not mix with
                // real ones.
                std::vector<Polygon>& polygons = object.groups[layer.value_or(-99)];
                for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
                    Polygon triangle;
                    for (std::size_t k = 0; k < 3; ++k) {
                        const auto v = static_cast<std::size_t>(indices[t + k]);
                        // A vertex takes three values, so its last one is at 3 * v + 2. Stopping
                        // here keeps a bad index from reading outside the list.
                        if (3 * v + 2 >= positions.size()) {
                            ADD_FAILURE() << "index " << v << " past the vertices";
                            return drawing;
                        }
                        Corner corner{{static_cast<float>(positions[3 * v]),
                                       static_cast<float>(positions[3 * v + 1]),
                                       static_cast<float>(positions[3 * v + 2])},
                                      {255, 255, 255},
                                      {0.0f, 0.0f}};
                        // A primitive without colours leaves the corner white, which is what glTF
                        // draws in that case.
                        if (!colors.empty()) {
                            for (int c = 0; c < 3; ++c)
                                corner.color[c] = ScreenByte(colors.at(3 * v + c));
                        }
                        if (!texCoords.empty()) {
                            corner.texCoord[0] = static_cast<float>(texCoords.at(2 * v));
                            corner.texCoord[1] = static_cast<float>(texCoords.at(2 * v + 1));
                        }
                        triangle.push_back(corner);
                    }
                    polygons.push_back(triangle);
                }
            }
        }
        drawing.push_back(object);
    }
    return drawing;
}

namespace {

// Puts a little-endian number together from its highest byte down, whatever the byte order of the
// machine. The cast to uint8_t keeps bytes from 0x80 up from being extended with their sign. The
// caller makes sure that four bytes are there.
uint32_t Uint32At(const QByteArray& bytes, int offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

}  // namespace

// Splits a GLB file into its JSON and binary chunks. An empty problem means that the file is in
// order; otherwise it names the first fault, and the chunks read before it are kept.
GlbChunks ReadGlb(const QByteArray& glb) {
    GlbChunks chunks;
    // The file header has 12 bytes and a chunk header 8, so a file with a chunk has at least 20.
    // The length is tested first, which makes the reads after it valid.
    if (glb.size() < 20 || Uint32At(glb, 0) != 0x46546C67 || Uint32At(glb, 4) != 2) {
        chunks.problem = "no glTF 2 header";
        return chunks;
    }
    if (Uint32At(glb, 8) != static_cast<uint32_t>(glb.size())) {
        chunks.problem = "header length " + std::to_string(Uint32At(glb, 8)) + " of a file of " +
                         std::to_string(glb.size()) + " bytes";
        return chunks;
    }
    int offset = 12;
    for (int chunk = 0; offset < glb.size(); ++chunk) {
        if (glb.size() - offset < 8) {
            chunks.problem = "a cut chunk header";
            return chunks;
        }
        const uint32_t length = Uint32At(glb, offset);
        const uint32_t type = Uint32At(glb, offset + 4);
        // The JSON chunk must come first and the binary one second.
        const uint32_t expectedType = chunk == 0 ? 0x4E4F534A : 0x004E4942;
        // A third chunk, an empty one and a length that is not a multiple of 4 are refused. The
        // last test compares with the bytes left after the chunk header, so the conversion of
        // length to int below cannot overflow.
        if (chunk > 1 || type != expectedType || length == 0 || length % 4 != 0 ||
            length > static_cast<uint32_t>(glb.size() - offset - 8)) {
            chunks.problem = "chunk " + std::to_string(chunk) + " of type " + std::to_string(type) +
                             " and length " + std::to_string(length);
            return chunks;
        }
        const QByteArray data = glb.mid(offset + 8, static_cast<int>(length));
        if (chunk == 0) {
            chunks.json = data;
        } else {
            chunks.bin = data;
        }
        offset += 8 + static_cast<int>(length);
    }
    return chunks;
}

// Gives the JSON of either kind of glTF file. The spaces that fill up a GLB chunk do not disturb
// the JSON parser. Text that fails to parse is recorded as a failure and gives an empty object.
QJsonObject GltfJson(const QString& path) {
    QByteArray json = ReadBytes(path);
    if (path.endsWith(QLatin1String(".glb"))) {
        const GlbChunks chunks = ReadGlb(json);
        EXPECT_EQ(chunks.problem, "");
        json = chunks.json;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// Walks the whole JSON value and returns the paths of empty arrays, which glTF does not allow. An
// empty "meshes" at the top gives where + "/meshes", and elements of arrays appear by number.
std::vector<std::string> EmptyArrays(const QJsonValue& value, const std::string& where) {
    std::vector<std::string> found;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) found.push_back(where);
        for (int i = 0; i < array.size(); ++i) {
            for (const std::string& inner : EmptyArrays(array[i], where + "/" + std::to_string(i)))
                found.push_back(inner);
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            for (const std::string& inner :
                 EmptyArrays(it.value(), where + "/" + it.key().toStdString()))
                found.push_back(inner);
        }
    }
    return found;
}

// --- OBJ

ObjFile ReadObj(const QByteArray& text) {
    ObjFile obj;
    std::istringstream lines(text.toStdString());
    // Object and material stay in force from line to line until the next o or usemtl, so a face
    // takes whichever came last.
    std::string line, object, material;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string keyword;
        in >> keyword;
        std::string rest;
        // The rest of the line is read whole because names have spaces in them, as "model 0" does.
        std::getline(in >> std::ws, rest);
        std::istringstream values(rest);
        if (keyword == "mtllib") {
            obj.mtllibs.push_back(rest);
        } else if (keyword == "o") {
            object = rest;
            obj.objects.push_back(rest);
        } else if (keyword == "usemtl") {
            material = rest;
        } else if (keyword == "v" || keyword == "vt") {
            // Goes from text straight to float. A detour over double would round twice and could
            // miss the exact value that the comparison asks for.
            std::vector<float> numbers;
            std::string number;
            while (values >> number) numbers.push_back(std::strtof(number.c_str(), nullptr));
            (keyword == "v" ? obj.vertices : obj.texCoords).push_back(numbers);
        } else if (keyword == "f") {
            ObjFace face{object, material, {}, {}};
            std::string corner;
            while (values >> corner) {
                // "4/1" is vertex 4 with texture coordinate 1. Without a slash, substr takes the
                // whole word and no texture coordinate is added.
                const std::size_t slash = corner.find('/');
                face.vertices.push_back(std::stoi(corner.substr(0, slash)));
                if (slash != std::string::npos)
                    face.texCoords.push_back(std::stoi(corner.substr(slash + 1)));
            }
            obj.faces.push_back(face);
        } else if (!keyword.empty() && keyword[0] != '#') {
            // Blank lines and comments are passed over; a keyword not handled above fails the
            // test, so new kinds of line cannot slip in unnoticed.
            ADD_FAILURE() << "unexpected OBJ line: " << line;
        }
    }
    return obj;
}

MtlFile ReadMtl(const QByteArray& text) {
    MtlFile mtl;
    std::istringstream lines(text.toStdString());
    std::string line, material;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string keyword, rest;
        in >> keyword;
        std::getline(in >> std::ws, rest);
        if (keyword.empty() || keyword[0] == '#') continue;
        if (keyword == "newmtl") {
            material = rest;
            // Makes the entry at once, so that a material without properties is still listed.
            mtl[material];
        } else {
            mtl[material][keyword] = rest;
        }
    }
    return mtl;
}

// Turns the faces back into polygons with their quads whole. To match, the expected drawing needs
// WithUpwardV but not AsTriangles.
Drawing ObjDrawing(const ObjFile& obj) {
    Drawing drawing;
    // Objects come from the o lines and not from the faces, so an object without faces is kept. No
    // object is added after this, which keeps the pointers taken below valid.
    for (const std::string& name : obj.objects) drawing.push_back(DrawnObject{name, {}});
    for (const ObjFace& face : obj.faces) {
        DrawnObject* object = nullptr;
        for (DrawnObject& o : drawing) {
            if (o.name == face.object) object = &o;
        }
        if (!object) {
            ADD_FAILURE() << "a face outside any object";
            return drawing;
        }
        const std::optional<int> layer = LayerOfMaterial(face.material);
        EXPECT_TRUE(layer) << face.material;
        Polygon polygon;
        for (std::size_t k = 0; k < face.vertices.size(); ++k) {
            const int v = face.vertices[k];
            // OBJ counts vertices from 1 and through the whole file, so vertex 1 is element 0 of
            // the list.
            if (v < 1 || v > static_cast<int>(obj.vertices.size())) {
                ADD_FAILURE() << "vertex " << v << " not written";
                return drawing;
            }
            const std::vector<float>& values = obj.vertices[v - 1];
            // The colour starts at -1, which no expected corner has, so a vertex written without
            // its colour fails the comparison instead of passing as white.
            Corner corner{{values.at(0), values.at(1), values.at(2)}, {-1, -1, -1}, {0.0f, 0.0f}};
            if (values.size() == 6) {
                for (int c = 0; c < 3; ++c)
                    corner.color[c] = static_cast<int>(std::lround(values[3 + c] * 255.0));
            }
            if (!face.texCoords.empty()) {
                const int t = face.texCoords.at(k);
                // Texture coordinates have a count of their own, also from 1, so the number can
                // differ from the vertex's: corner 4/1 takes the first vt line.
                if (t < 1 || t > static_cast<int>(obj.texCoords.size())) {
                    ADD_FAILURE() << "texture coordinate " << t << " not written";
                    return drawing;
                }
                corner.texCoord[0] = obj.texCoords[t - 1].at(0);
                corner.texCoord[1] = obj.texCoords[t - 1].at(1);
            }
            polygon.push_back(corner);
        }
        object->groups[layer.value_or(-99)].push_back(polygon);
    }
    return drawing;
}

// --- Files

QByteArray ReadBytes(const QString& path) {
    // A file that does not open is recorded as a failure and gives an empty array, so the test
    // goes on.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Takes in folders and hidden entries as well, so a leftover temporary file shows up too. The
// names are sorted, which makes the lists comparable.
std::vector<std::string> Listing(const QString& folder) {
    std::vector<std::string> names;
    for (const QString& name : QDir(folder).entryList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        names.push_back(name.toStdString());
    }
    return names;
}

std::vector<unsigned char> LayerBytes(const MODELSET& set, int layer) {
    // Copies one whole padded layer, margins included, at four bytes per texel. The layer must
    // exist, as neither its number nor pTexels is checked.
    const unsigned char* first =
        set.pTexels + static_cast<std::size_t>(layer) * set.nLayerTexels * 4;
    return std::vector<unsigned char>(first,
                                      first + static_cast<std::size_t>(set.nLayerTexels) * 4);
}

std::vector<unsigned char> PngRgba(const QByteArray& png, int* width, int* height) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(png, "PNG"));
    // A PNG may load in another pixel format, so it is brought to red, green, blue, alpha bytes,
    // the order of the set's texels.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    *width = image.width();
    *height = image.height();
    std::vector<unsigned char> bytes;
    // Goes row by row so that the result has no gaps, however long the image's lines are in
    // memory.
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* row = image.constScanLine(y);
        bytes.insert(bytes.end(), row, row + 4 * image.width());
    }
    return bytes;
}

}  // namespace exportfx

// Stands outside exportfx because GoogleTest looks for PrintTo in the namespace of the type, and
// ExportFormat is used here without one.
void PrintTo(ExportFormat format, std::ostream* out) {
    *out << (format == ExportFormat::Glb ? "glb" : format == ExportFormat::Gltf ? "gltf" : "obj");
}
