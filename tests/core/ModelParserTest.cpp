/*
 * Loads valid, damaged and cut model data through the parser and checks the resulting MODELSET,
 * the messages shown and which set comes back. Most inputs begin as a ModelData description that
 * BuildModelData turns into bytes, and some tests then patch bytes at offsets computed from
 * ObjectStart. ParseExact also takes an old set, which decides ownership: a load that succeeds or
 * fails late has released it, while one that fails early returns it for the caller to release.
 * ExpectSetsEqual compares two sets element by element; ExpectSoundSet checks the invariants of a
 * set whose exact content is not known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/ModelParser.h"
#include "platform/Strings.h"
#include "support/ModelDataBuilder.h"
#include "support/ParsedModel.h"

namespace {

using namespace fixtures;

using Bytes = std::vector<unsigned char>;

// Three vertices and one polygon of each kind.
ObjectData SmallObject(int16_t base) {
    ObjectData object;
    // The base lies on the diagonal, so objects built from different bases differ in x, y and z.
    object.vertices = {{base, 2, 3}, {4, base, 6}, {7, 8, base}};
    // A textured corner is a vertex index followed by u and v. The number behind the corners is
    // the palette.
    object.texturedTriangles = {{{{{0, 1, 2}, {1, 3, 4}, {2, 5, 6}}}, 1}};
    object.texturedQuads = {{{{{0, 7, 8}, {1, 9, 10}, {2, 11, 12}, {0, 13, 14}}}, 2}};
    // A coloured corner is a vertex index followed by red, green and blue, and there is no
    // palette.
    object.coloredTriangles = {{{{{0, 255, 128, 0}, {1, 0, 0, 255}, {2, 1, 2, 3}}}}};
    object.coloredQuads = {{{{{2, 10, 20, 30}, {1, 40, 50, 60}, {0, 70, 80, 90}, {1, 5, 6, 7}}}}};
    return object;
}

ModelData TwoObjects() {
    ModelData model;
    model.objects = {SmallObject(100), SmallObject(-100)};
    return model;
}

// Writes the low byte first, the byte order of the file: a reference of -9 arrives as 0xFFF7 and
// is stored as F7 FF. No bound is checked, so offset + 1 must lie inside data.
void PutWord(Bytes& data, std::size_t offset, uint16_t value) {
    data[offset] = value & 0xFF;
    data[offset + 1] = value >> 8;
}

// The counts are asserted because they bound the loops below; going on after a mismatch would read
// past the shorter array. A failed ASSERT leaves only this function, and the calling test carries
// on.
void ExpectSetsEqual(const MODELSET& a, const MODELSET& b) {
    ASSERT_EQ(a.nObjects, b.nObjects);
    EXPECT_EQ(a.nTexWidth, b.nTexWidth);
    EXPECT_EQ(a.nTexHeight, b.nTexHeight);
    EXPECT_EQ(a.nTexLayers, b.nTexLayers);
    EXPECT_EQ(a.nLayerTexels, b.nLayerTexels);
    // A texel takes four bytes. The product is formed in size_t, so it is not limited to the range
    // of the int fields.
    const std::size_t texelBytes = std::size_t(a.nLayerTexels) * a.nTexLayers * 4;
    // A set without an image has no texels, so both pointers have to agree on being null before
    // either one is read.
    ASSERT_EQ(a.pTexels == nullptr, b.pTexels == nullptr);
    if (a.pTexels != nullptr) {
        EXPECT_EQ(Bytes(a.pTexels, a.pTexels + texelBytes),
                  Bytes(b.pTexels, b.pTexels + texelBytes));
    }
    for (uint32_t i = 0; i < a.nObjects; ++i) {
        const MODELOBJECT& x = a.pObjects[i];
        const MODELOBJECT& y = b.pObjects[i];
        ASSERT_EQ(x.nVertices, y.nVertices);
        ASSERT_EQ(x.nTexTris, y.nTexTris);
        ASSERT_EQ(x.nTexQuads, y.nTexQuads);
        ASSERT_EQ(x.nColorTris, y.nColorTris);
        ASSERT_EQ(x.nColorQuads, y.nColorQuads);
        for (int v = 0; v < x.nVertices; ++v) {
            EXPECT_EQ(x.pVertices[v].x, y.pVertices[v].x);
            EXPECT_EQ(x.pVertices[v].y, y.pVertices[v].y);
            EXPECT_EQ(x.pVertices[v].z, y.pVertices[v].z);
        }
        // Indices and texture coordinates are stored per corner, three to a triangle, while a
        // palette is stored once per triangle. The quads below follow the same scheme with four.
        for (int e = 0; e < 3 * x.nTexTris; ++e) {
            EXPECT_EQ(x.pTriIndices[e], y.pTriIndices[e]);
            EXPECT_EQ(x.pTriTexCoords[e].u, y.pTriTexCoords[e].u);
            EXPECT_EQ(x.pTriTexCoords[e].v, y.pTriTexCoords[e].v);
        }
        for (int t = 0; t < x.nTexTris; ++t) EXPECT_EQ(x.pTriPalettes[t], y.pTriPalettes[t]);
        for (int e = 0; e < 4 * x.nTexQuads; ++e) {
            EXPECT_EQ(x.pQuadIndices[e], y.pQuadIndices[e]);
            EXPECT_EQ(x.pQuadTexCoords[e].u, y.pQuadTexCoords[e].u);
            EXPECT_EQ(x.pQuadTexCoords[e].v, y.pQuadTexCoords[e].v);
        }
        for (int q = 0; q < x.nTexQuads; ++q) EXPECT_EQ(x.pQuadPalettes[q], y.pQuadPalettes[q]);
        // Runs over the full array and not just the 3 * nColorTris + 4 * nColorQuads corners in
        // use, so the unused tail has to match too.
        for (int e = 0; e < kMaxColorCorners; ++e) {
            EXPECT_EQ(x.pColorIndices[e], y.pColorIndices[e]);
            EXPECT_EQ(x.pColors[e].r, y.pColors[e].r);
            EXPECT_EQ(x.pColors[e].g, y.pColors[e].g);
            EXPECT_EQ(x.pColors[e].b, y.pColors[e].b);
        }
    }
}

TEST(ModelParser, SmallestDataLoads) {
    // N = 1, section 0 at 8; M = 1, entry offset 20; object at 28 with L = 0 and four counts 0.
    const Bytes data = {
        1, 0, 0, 0, 8,  0, 0, 0,                          //
        1, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0,              //
        0, 0, 0, 0, 20, 0, 0, 0,                          //
        0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 0,
    };
    // The header takes 8 bytes, section 0 with one entry 12 + 8, and the object 4 + 4 * 4, which
    // makes 48.
    ASSERT_EQ(data.size(), 48u);
    ModelData model;
    model.objects = {ObjectData{}};
    // Holds the builder against bytes written by hand, since the other tests take its layout for
    // granted.
    EXPECT_EQ(BuildModelData(model), data);

    ParsedModel parsed(data);
    ASSERT_NE(parsed.set, nullptr);
    EXPECT_TRUE(parsed.messages.empty());
    ASSERT_EQ(parsed.set->nObjects, 1u);
    EXPECT_EQ(parsed.set->pTexels, nullptr);
    EXPECT_EQ(parsed.set->nTexWidth, 0);
    EXPECT_EQ(parsed.set->nTexHeight, 0);
    EXPECT_EQ(parsed.set->nTexLayers, 0);
    EXPECT_EQ(parsed.set->nLayerTexels, 0);
    const MODELOBJECT& object = parsed.set->pObjects[0];
    EXPECT_EQ(object.nVertices, 0);
    // The vertex array is present even for zero vertices, as are the two colour arrays. The
    // textured arrays below are null when their count is zero.
    EXPECT_NE(object.pVertices, nullptr);
    EXPECT_EQ(object.nTexTris, 0);
    EXPECT_EQ(object.nTexQuads, 0);
    EXPECT_EQ(object.nColorTris, 0);
    EXPECT_EQ(object.nColorQuads, 0);
    EXPECT_EQ(object.pTriIndices, nullptr);
    EXPECT_EQ(object.pTriTexCoords, nullptr);
    EXPECT_EQ(object.pTriPalettes, nullptr);
    EXPECT_EQ(object.pQuadIndices, nullptr);
    EXPECT_EQ(object.pQuadTexCoords, nullptr);
    EXPECT_EQ(object.pQuadPalettes, nullptr);
    ASSERT_NE(object.pColorIndices, nullptr);
    ASSERT_NE(object.pColors, nullptr);
    for (int e = 0; e < kMaxColorCorners; ++e) {
        ASSERT_EQ(object.pColorIndices[e], 0) << e;
        ASSERT_EQ(object.pColors[e].r, 0.0f) << e;
        ASSERT_EQ(object.pColors[e].g, 0.0f) << e;
        ASSERT_EQ(object.pColors[e].b, 0.0f) << e;
    }

    // Without its last byte the fourth count is incomplete, so 47 bytes are refused even though
    // the missing byte is zero.
    const Bytes shorter(data.begin(), data.end() - 1);
    ParsedModel cut(shorter);
    EXPECT_EQ(cut.set, nullptr);
    EXPECT_EQ(cut.messages, std::vector<std::string>{str::kDataTruncated});
}

// The expected values are the raw number times the single-precision 0.01, with the product kept in
// double. That makes 100 come out as 0.9999999776482582, where a division by 100 in double, or a
// product rounded to float, would give exactly 1.0. The comparisons are exact, so a change in the
// arithmetic fails here.
TEST(ModelParser, VertexCoordinatesAreSinglePrecisionHundredths) {
    ModelData model;
    model.objects.resize(1);
    model.objects[0].vertices = {{100, -32768, 32767}, {1, -1, 0}};
    ParsedModel parsed(BuildModelData(model));
    ASSERT_NE(parsed.set, nullptr);
    const VERTEX* v = parsed.set->pObjects[0].pVertices;
    ASSERT_EQ(parsed.set->pObjects[0].nVertices, 2);
    EXPECT_EQ(v[0].x, 0x1.ffffff4p-1);  // 0.9999999776482582
    EXPECT_EQ(v[0].y, -327.67999267578125);
    EXPECT_EQ(v[0].z, 0x1.47ab84a3d8p+8);
    EXPECT_EQ(v[1].x, 0x1.47ae14p-7);  // 0.009999999776482582
    EXPECT_EQ(v[1].y, -0x1.47ae14p-7);
    EXPECT_EQ(v[1].z, 0.0);
}

TEST(ModelParser, CornersAreStoredInDrawingOrder) {
    ModelData model;
    model.objects = {SmallObject(100)};
    // Four different references make a swap of two corners visible in the index list. The vertex
    // added next gives reference 3 something to point at.
    model.objects[0].texturedQuads[0].corners = {{{3, 7, 8}, {1, 9, 10}, {2, 11, 12}, {0, 13, 14}}};
    model.objects[0].vertices.push_back({});
    ParsedModel parsed(BuildModelData(model));
    ASSERT_NE(parsed.set, nullptr);
    EXPECT_TRUE(parsed.messages.empty());
    const MODELOBJECT& o = parsed.set->pObjects[0];

    // Without an image the texture coordinates stay texel positions.
    ASSERT_EQ(o.nTexTris, 1);
    // The first two corners change places: 0, 1, 2 in the file becomes 1, 0, 2, and the texture
    // coordinates move with their corners.
    EXPECT_EQ(std::vector<int>(o.pTriIndices, o.pTriIndices + 3), (std::vector<int>{1, 0, 2}));
    const float triU[] = {3, 1, 5}, triV[] = {4, 2, 6};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(o.pTriTexCoords[k].u, triU[k]) << k;
        EXPECT_EQ(o.pTriTexCoords[k].v, triV[k]) << k;
    }
    EXPECT_EQ(o.pTriPalettes[0], 1);

    ASSERT_EQ(o.nTexQuads, 1);
    // A quad also swaps its first two corners only, so 3, 1, 2, 0 becomes 1, 3, 2, 0.
    EXPECT_EQ(std::vector<int>(o.pQuadIndices, o.pQuadIndices + 4), (std::vector<int>{1, 3, 2, 0}));
    const float quadU[] = {9, 7, 11, 13}, quadV[] = {10, 8, 12, 14};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(o.pQuadTexCoords[k].u, quadU[k]) << k;
        EXPECT_EQ(o.pQuadTexCoords[k].v, quadV[k]) << k;
    }
    EXPECT_EQ(o.pQuadPalettes[0], 2);

    // Coloured triangle: file references (0, 8, 16) become indices (1, 0, 2); colours follow.
    ASSERT_EQ(o.nColorTris, 1);
    ASSERT_EQ(o.nColorQuads, 1);
    // Both coloured kinds share one array, triangles first. The triangle fills slots 0 to 2 and
    // the quad slots 3 to 6, where its references 2, 1, 0, 1 are stored as 1, 2, 0, 1.
    EXPECT_EQ(std::vector<int>(o.pColorIndices, o.pColorIndices + 7),
              (std::vector<int>{1, 0, 2, 1, 2, 0, 1}));
    struct Rgb {
        float r, g, b;
    };
    const float k = 0x1.010102p-8f;  // one step of a channel byte
    const Rgb colors[] = {
        {0, 0, 1.0f},
        {1.0f, 0x1.010102p-1f, 0},
        {k, 2 * k, 3 * k},
        {40 * k, 50 * k, 60 * k},
        {10 * k, 20 * k, 30 * k},
        {70 * k, 80 * k, 90 * k},
        {5 * k, 6 * k, 7 * k},
    };
    for (int e = 0; e < 7; ++e) {
        EXPECT_EQ(o.pColors[e].r, colors[e].r) << e;
        EXPECT_EQ(o.pColors[e].g, colors[e].g) << e;
        EXPECT_EQ(o.pColors[e].b, colors[e].b) << e;
    }
    // 3 + 4 corners are in use, so slot 7 is the first of the tail and must be zero.
    EXPECT_EQ(o.pColorIndices[7], 0);
}

// 0xC5 is 11000101 in binary, so the top two bits give 3. 0x3F has its six low bits set and still
// gives 0.
TEST(ModelParser, PaletteNumberIsTheTopTwoBitsOfThePaletteByte) {
    const std::pair<uint8_t, int> cases[] = {{0xC5, 3}, {0x3F, 0}, {0x80, 2}, {0x7F, 1}};
    for (const auto& [paletteByte, palette] : cases) {
        ModelData model;
        model.objects = {SmallObject(1)};
        Bytes data = BuildModelData(model);
        // Byte 10 of the textured triangle record and of the quadrilateral record after it.
        const std::size_t triangle = ObjectStart(model, 0) + 4 + 3 * 8 + 4;
        // The start of the triangle record lies behind the block length, three vertices of 8 bytes
        // and the triangle count. From there the 16 bytes of the record and the 4 of the quad
        // count lead to the quad record patched next.
        data[triangle + 10] = paletteByte;
        data[triangle + 16 + 4 + 10] = paletteByte;
        ParsedModel parsed(data);
        ASSERT_NE(parsed.set, nullptr);
        EXPECT_EQ(parsed.set->pObjects[0].pTriPalettes[0], palette) << int(paletteByte);
        EXPECT_EQ(parsed.set->pObjects[0].pQuadPalettes[0], palette) << int(paletteByte);
    }
}

// References are stored as the file gives them, divided by 8 (toward zero);
// the renderer guards the indices.
TEST(ModelParser, VertexReferencesAreDividedByEight) {
    // The negative cases tell division from a shift: -9 / 8 is -1 and -1 / 8 is 0, while an
    // arithmetic shift by 3 would give -2 and -1. The object has three vertices, so an index like
    // 4095 also shows that a reference out of range does not stop the load.
    const std::pair<int16_t, int> cases[] = {{0, 0},   {8, 1},        {9, 1},
                                             {15, 1},  {-1, 0},       {-8, -1},
                                             {-9, -1}, {32767, 4095}, {-32768, -4096}};
    for (const auto& [reference, index] : cases) {
        ModelData model;
        model.objects = {SmallObject(1)};
        Bytes data = BuildModelData(model);
        // Corner a of the coloured triangle, stored as corner 1.
        const std::size_t coloredTriangle = ObjectStart(model, 0) + 4 + 3 * 8 + 4 + 16 + 4 + 20 + 4;
        // Only this word changes. Its offset passes the 16-byte triangle record, the 20-byte quad
        // record and the count in front of each kind.
        PutWord(data, coloredTriangle, static_cast<uint16_t>(reference));
        ParsedModel parsed(data);
        ASSERT_NE(parsed.set, nullptr);
        EXPECT_EQ(parsed.set->pObjects[0].pColorIndices[1], index) << reference;
    }
}

// 20 / 8 and 23 / 8 both give 2 vertices, and 7 / 8 gives none. The triangle expected afterwards
// shows that the rest of the object is still found when the length is no multiple of 8.
TEST(ModelParser, VertexBlockLengthIsRoundedDownToWholeVertices) {
    const std::pair<uint32_t, int> cases[] = {{20, 2}, {16, 2}, {23, 2}, {7, 0}};
    for (const auto& [length, vertices] : cases) {
        ModelData model;
        model.objects.resize(1);
        model.objects[0].vertices.resize(vertices, Vertex{1, 2, 3});
        model.objects[0].vertexBlockLength = length;
        model.objects[0].texturedTriangles.resize(1);
        ParsedModel parsed(BuildModelData(model));
        ASSERT_NE(parsed.set, nullptr) << length;
        EXPECT_EQ(parsed.set->pObjects[0].nVertices, vertices);
        EXPECT_EQ(parsed.set->pObjects[0].nTexTris, 1);
    }
}

TEST(ModelParser, EmptyEntriesAreSkipped) {
    ModelData model;
    model.objects = {SmallObject(5)};
    // -1 stands for an entry without an object and 0 for the first object, so the three entries
    // yield a single object.
    model.table = std::vector<TableEntry>{{-1}, {0}, {-1}};
    const Bytes data = BuildModelData(model);
    // The index passes the 8-byte header, the 12 bytes that open section 0, the first entry and
    // the first word of the second. It ends on the low byte of the second entry's offset.
    EXPECT_EQ(data[8 + 12 + 8 + 4], 36);  // the object starts 12 + 8 * 3 bytes into section 0
    ParsedModel parsed(data);
    ASSERT_NE(parsed.set, nullptr);
    EXPECT_TRUE(parsed.messages.empty());
    EXPECT_EQ(parsed.set->nObjects, 1u);
    EXPECT_EQ(parsed.set->pObjects[0].nVertices, 3);
}

// 1000 * 3 + 750 * 4 makes 6000 corners, which fills the colour arrays to their last slot.
TEST(ModelParser, FullColoredRoomIsUsable) {
    ModelData model;
    model.objects.resize(1);
    model.objects[0].vertices.resize(8);
    model.objects[0].coloredTriangles.resize(1000);
    model.objects[0].coloredQuads.resize(750);
    model.objects[0].coloredQuads[0].corners = {
        {{4, 1, 0, 0}, {5, 2, 0, 0}, {6, 3, 0, 0}, {7, 4, 0, 0}}};
    model.objects[0].coloredQuads[749].corners[3] = {7, 0, 0, 255};
    ParsedModel parsed(BuildModelData(model));
    ASSERT_NE(parsed.set, nullptr);
    const MODELOBJECT& o = parsed.set->pObjects[0];
    EXPECT_EQ(o.nColorTris, 1000);
    EXPECT_EQ(o.nColorQuads, 750);
    // The quads start at slot 3000, right behind the triangles. With the first two corners
    // swapped, that slot holds vertex 5 and its red value of 2.
    EXPECT_EQ(std::vector<int>(o.pColorIndices + 3000, o.pColorIndices + 3004),
              (std::vector<int>{5, 4, 6, 7}));
    EXPECT_EQ(o.pColors[3000].r, 0x1.010102p-7f);  // 2 / 255
    // The fourth corner of a quad keeps its place, so that of quad 749 lands in slot 3000 + 749 *
    // 4 + 3 = 5999.
    EXPECT_EQ(o.pColorIndices[5999], 7);
    EXPECT_EQ(o.pColors[5999].b, 1.0f);
}

TEST(ModelParser, UninterpretedBytesAreIgnored) {
    ModelData model = TwoObjects();
    ParsedModel zeros(BuildModelData(model));
    // Only the filler differs between the two loads, so a difference between the sets would mean
    // that the parser uses a byte it should ignore.
    model.filler = 0xA5;
    ParsedModel filled(BuildModelData(model));
    ASSERT_NE(zeros.set, nullptr);
    ASSERT_NE(filled.set, nullptr);
    ExpectSetsEqual(*zeros.set, *filled.set);
}

TEST(ModelParser, SecondLoadReleasesTheFirstAndGivesAnEqualSet) {
    const Bytes data = BuildModelData(TwoObjects());
    CModelParser parser;
    MODELSET* first = ParseExact(parser, data, nullptr);
    ASSERT_NE(first, nullptr);
    // A separate load serves as the reference, because first may not be read any more once it has
    // been passed to the second call.
    ParsedModel reference(data);
    MODELSET* second = ParseExact(parser, data, first);  // first is released here
    ASSERT_NE(second, nullptr);
    ExpectSetsEqual(*second, *reference.set);
    ReleaseModelSet(second);
}

TEST(ModelParser, FreeModelSetReleasesPresentArraysAndSkipsNullOnes) {
    CModelParser parser;
    // A null set must be accepted and left alone.
    parser.FreeModelSet(nullptr);

    MODELSET* set = static_cast<MODELSET*>(std::malloc(sizeof(MODELSET)));
    // malloc leaves the record uninitialised. The test fills in the object count and the two
    // pointers and leaves the image sizes unset.
    set->nObjects = 2;
    // Zeroed memory makes the array pointers that are not assigned below null: the first object
    // has no textured arrays, the second has neither vertices nor colours.
    set->pObjects = static_cast<MODELOBJECT*>(std::calloc(2, sizeof(MODELOBJECT)));
    set->pTexels = static_cast<unsigned char*>(std::malloc(16));
    MODELOBJECT& colored = set->pObjects[0];
    colored.pVertices = static_cast<VERTEX*>(std::calloc(1, sizeof(VERTEX)));
    colored.pColors = static_cast<COLOR3*>(std::calloc(kMaxColorCorners, sizeof(COLOR3)));
    colored.pColorIndices = static_cast<int32_t*>(std::calloc(kMaxColorCorners, sizeof(int32_t)));
    MODELOBJECT& textured = set->pObjects[1];
    textured.pTriIndices = static_cast<int32_t*>(std::malloc(3 * sizeof(int32_t)));
    textured.pTriPalettes = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    textured.pTriTexCoords = static_cast<TEXCOORD*>(std::malloc(3 * sizeof(TEXCOORD)));
    textured.pQuadIndices = static_cast<int32_t*>(std::malloc(4 * sizeof(int32_t)));
    textured.pQuadPalettes = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    textured.pQuadTexCoords = static_cast<TEXCOORD*>(std::malloc(4 * sizeof(TEXCOORD)));

    parser.FreeModelSet(set);
    // The record may still be read here, since FreeModelSet releases only what it points to. With
    // the count at zero and the pointers null, a later walk over the set finds nothing.
    EXPECT_EQ(set->nObjects, 0u);
    EXPECT_EQ(set->pObjects, nullptr);
    EXPECT_EQ(set->pTexels, nullptr);
    std::free(set);  // the record itself is the caller's
}

// Data that fails a check. Before the old set is released the parser hands
// it back untouched; after that the load ends without a set.
struct RefusedCase {
    const char* name;
    // Called inside the test, so the data of a case is built only when that case runs.
    std::function<ModelData()> make;
    const char* message;
    // In the cases below this is true for faults in the section count, the first offset or the
    // number of entries, and false for faults found in an object or a later section.
    bool oldSetBack;
};

class RefusedData : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedData, ShowsTheMessageAndReturnsTheExpectedSet) {
    const RefusedCase& c = GetParam();
    CModelParser parser;
    MessageRecorder recorder;
    // The recorder already stands, so the single message expected below also shows that this first
    // load was silent.
    MODELSET* oldSet = ParseExact(parser, BuildModelData(TwoObjects()), nullptr);
    ASSERT_NE(oldSet, nullptr);
    // A second copy of the old content is needed because an equal pointer alone would not show
    // that the parser left the set unchanged.
    ParsedModel expectedOld(BuildModelData(TwoObjects()));

    MODELSET* result = ParseExact(parser, BuildModelData(c.make()), oldSet);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{c.message});
    // The test owns the set only if it was handed back. In the other branch oldSet is already
    // gone, and releasing it here would free it twice.
    if (c.oldSetBack) {
        ASSERT_EQ(result, oldSet);
        ExpectSetsEqual(*result, *expectedOld.set);
        ReleaseModelSet(result);
    } else {
        EXPECT_EQ(result, nullptr);  // the old set is released by the parser
    }
}

ModelData With(std::function<void(ModelData&)> change) {
    ModelData model = TwoObjects();
    change(model);
    return model;
}

// The first object stays valid, so the parser meets the fault behind an object that passes the
// checks.
ModelData WithSecondObject(std::function<void(ObjectData&)> change) {
    ModelData model = TwoObjects();
    change(model.objects[1]);
    return model;
}

const RefusedCase kRefusedCases[] = {
    {"SectionCountZero", [] { return With([](ModelData& m) { m.sectionCount = 0; }); },
     str::kOffsetError, true},
    {"SectionCountNegative", [] { return With([](ModelData& m) { m.sectionCount = -1; }); },
     str::kOffsetError, true},
    {"SectionCountAbove256", [] { return With([](ModelData& m) { m.sectionCount = 257; }); },
     str::kOffsetError, true},
    {"FirstOffsetOfOneSectionTableForTwo",
     [] {
         return With([](ModelData& m) {
             // One extra section makes two, and their table ends at 4 + 2 * 4 = 12. An offset of 8
             // is right for one section but here points into the table.
             m.sections = {Bytes(8, 0)};
             m.firstSectionOffset = 8;
         });
     },
     str::kOffsetError, true},
    {"FirstOffsetFourBytesLate",
     [] { return With([](ModelData& m) { m.firstSectionOffset = 12; }); }, str::kOffsetError, true},
    {"AllEntriesEmpty",
     [] { return With([](ModelData& m) { m.table = std::vector<TableEntry>(3); }); },
     str::kNotObject, true},
    {"NoEntries", [] { return With([](ModelData& m) { m.entryCount = 0; }); }, str::kNotObject,
     true},
    {"NegativeEntryCount", [] { return With([](ModelData& m) { m.entryCount = -1; }); },
     str::kNotObject, true},
    {"MoreThan256Objects",
     [] {
         // 257 entries that share one object would fail the offset check as well. Expecting this
         // message and the old set shows that the number of objects is checked first.
         return With([](ModelData& m) { m.table = std::vector<TableEntry>(257, TableEntry{0}); });
     },
     str::kTooManyObjects, true},
    {"EntriesInAnotherOrder",
     [] { return With([](ModelData& m) {
              // Entries have to follow the order in which the objects are stored, so two swapped
              // offsets are refused although each leads to a real object.
              m.table = std::vector<TableEntry>{{1}, {0}};
          }); },
     str::kObjectOffsetError, false},
    {"FirstObjectOffByTwo",
     [] { return With([](ModelData& m) {
              // The second value shifts the offset written in the entry, here by two bytes, so it
              // no longer matches the object's start.
              m.table = std::vector<TableEntry>{{0, 2}, {1}};
          }); },
     str::kObjectOffsetError, false},
    {"SecondObjectOffByMinusOne",
     [] { return With([](ModelData& m) {
              m.table = std::vector<TableEntry>{{0}, {1, -1}};
          }); },
     str::kObjectOffsetError, false},
    {"NegativeTexturedTriangleCount",
     [] { return WithSecondObject([](ObjectData& o) { o.texturedTriangleCount = -1; }); },
     str::kPolygonCountError, false},
    {"NegativeTexturedQuadCount",
     [] { return WithSecondObject([](ObjectData& o) { o.texturedQuadCount = -32768; }); },
     str::kPolygonCountError, false},
    {"NegativeColoredTriangleCount",
     [] { return WithSecondObject([](ObjectData& o) { o.coloredTriangleCount = -1; }); },
     str::kPolygonCountError, false},
    {"NegativeColoredQuadCount",
     [] { return WithSecondObject([](ObjectData& o) { o.coloredQuadCount = -2; }); },
     str::kPolygonCountError, false},
    {"MoreThan6000ColoredCornersInTriangles",
     [] {
         return WithSecondObject([](ObjectData& o) {
             // 2001 * 3 is 6003 corners; 2000 triangles would just fit.
             o.coloredTriangles.resize(2001);
             o.coloredQuads.clear();
         });
     },
     str::kPolygonCountError, false},
    {"MoreThan6000ColoredCornersInQuads",
     [] {
         return WithSecondObject([](ObjectData& o) {
             o.coloredTriangles.clear();
             // 1501 * 4 is 6004 corners; 1500 quads would just fit.
             o.coloredQuads.resize(1501);
         });
     },
     str::kPolygonCountError, false},
    {"MoreThan6000ColoredCornersTogether",
     [] {
         return WithSecondObject([](ObjectData& o) {
             // 1999 * 3 + 2 * 4 is 6005. Either kind alone stays within 6000, so only a check of
             // the sum catches this.
             o.coloredTriangles.resize(1999);
             o.coloredQuads.resize(2);
         });
     },
     str::kPolygonCountError, false},
    {"CountBeyondTheRecords",
     [] { return WithSecondObject([](ObjectData& o) { o.texturedQuadCount = 2; }); },
     str::kDataTruncated, false},
    {"VertexBlockBeyondTheData",
     [] { return WithSecondObject([](ObjectData& o) { o.vertexBlockLength = 0xFFFFFFF8; }); },
     str::kDataTruncated, false},
    {"SectionEndingInsideItsIdentifier",
     [] { return With([](ModelData& m) { m.sections = {Bytes(3, 0)}; }); }, str::kDataTruncated,
     false},
    {"ImageEndingInsideItsFlags",
     [] { return With([](ModelData& m) {
              // The four bytes of the identifier are complete and announce an image, but only two
              // bytes are left for the flags.
              m.sections = {Bytes{0x10, 0, 0, 0, 8, 0}};
          }); },
     str::kDataTruncated, false},
};

INSTANTIATE_TEST_SUITE_P(ModelParser, RefusedData, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });

// Takes values on the accepted side of the limits in kRefusedCases, so a comparison that is off by
// one fails in one test or the other.
TEST(ModelParser, LimitsOfTheFormatLoad) {
    struct Case {
        const char* name;
        std::function<ModelData()> make;
        uint32_t objects;
    };
    const Case cases[] = {
        {"256 objects",
         [] {
             ModelData m;
             // Empty objects are enough here, because an object without vertices and polygons
             // still counts.
             m.objects.resize(256);
             return m;
         },
         256},
        {"256 sections",
         [] { return With([](ModelData& m) { m.sections.resize(255, Bytes(8, 0)); }); }, 2},
        {"6000 corners in triangles",
         [] {
             return WithSecondObject([](ObjectData& o) {
                 // 2000 * 3 is exactly 6000 corners, the largest number accepted. The quads are
                 // cleared because even one would exceed it.
                 o.coloredTriangles.resize(2000);
                 o.coloredQuads.clear();
             });
         },
         2},
        {"6000 corners in quads",
         [] {
             return WithSecondObject([](ObjectData& o) {
                 o.coloredTriangles.clear();
                 // 1500 * 4 reaches the same 6000 corners with quads alone.
                 o.coloredQuads.resize(1500);
             });
         },
         2},
        {"short section that is no image",
         [] { return With([](ModelData& m) {
                  // Four bytes hold a complete identifier, and since it does not announce an
                  // image, nothing has to follow. The three-byte section among the refused cases
                  // lacks even that.
                  m.sections = {Bytes{1, 0, 0, 0}};
              }); }, 2},
    };
    for (const Case& c : cases) {
        ParsedModel parsed(BuildModelData(c.make()));
        EXPECT_EQ(parsed.messages, std::vector<std::string>{}) << c.name;
        ASSERT_NE(parsed.set, nullptr) << c.name;
        EXPECT_EQ(parsed.set->nObjects, c.objects) << c.name;
    }
}

// Robustness: cut and damaged data never reads outside the data, never leaks,
// and every set that comes back keeps the records' invariants.

ModelData ModelWithImage() {
    ModelData model = TwoObjects();
    ImageData image;
    image.palettes.assign(2, {});
    // The indices below are all 3, so this is the entry that the second palette supplies for the
    // whole image.
    image.palettes[1][3] = 0x7FFF;
    image.widthField = 2;
    image.height = 4;
    // The width field of 2 goes with rows of 8 indices, hence 8 * 4 indices for a height of 4.
    image.indexBytes = PackIndices(std::vector<uint8_t>(8 * 4, 3));
    // The zeroed section comes first, so the parser has to pass a section that is no image before
    // it finds the one that is.
    model.sections = {Bytes(8, 0), BuildImageSection(image)};
    return model;
}

// Reads every element the set claims to hold, so the sanitizer checks each size.
void ExpectSoundSet(const MODELSET& set) {
    ASSERT_GE(set.nObjects, 1u);
    ASSERT_LE(set.nObjects, 256u);
    // A width of zero means that no image was loaded, and then the other image fields are zero
    // too. With an image the layer count may still be 0, and pTexels is null in just that case.
    if (set.nTexWidth == 0) {
        EXPECT_EQ(set.pTexels, nullptr);
        EXPECT_EQ(set.nTexHeight, 0);
        EXPECT_EQ(set.nTexLayers, 0);
        EXPECT_EQ(set.nLayerTexels, 0);
    } else {
        EXPECT_TRUE(set.nTexWidth == 64 || set.nTexWidth == 128 || set.nTexWidth == 256);
        EXPECT_TRUE(set.nTexHeight == 64 || set.nTexHeight == 128 || set.nTexHeight == 256);
        EXPECT_EQ(set.nLayerTexels, set.nTexWidth * set.nTexHeight);
        ASSERT_GE(set.nTexLayers, 0);
        ASSERT_LE(set.nTexLayers, 16);
        EXPECT_EQ(set.pTexels == nullptr, set.nTexLayers == 0);
    }
    // At most 256 * 256 * 16 texels are visited. Alpha is the fourth byte of each and is either
    // fully transparent or fully opaque.
    for (int64_t i = 0; i < int64_t{set.nLayerTexels} * set.nTexLayers; ++i) {
        const unsigned char alpha = set.pTexels[4 * i + 3];
        ASSERT_TRUE(alpha == 0 || alpha == 255) << i;
    }
    auto expectTexCoords = [](const TEXCOORD* texCoords, int count) {
        for (int e = 0; e < count; ++e) {
            ASSERT_GE(texCoords[e].u, 0.0f);
            // The bound is 255 and not 1, because without an image the coordinates remain texel
            // positions.
            ASSERT_LE(texCoords[e].u, 255.0f);
            ASSERT_GE(texCoords[e].v, 0.0f);
            ASSERT_LE(texCoords[e].v, 255.0f);
        }
    };
    auto expectPalettes = [](const int32_t* palettes, int count) {
        for (int p = 0; p < count; ++p) {
            ASSERT_GE(palettes[p], 0);
            ASSERT_LE(palettes[p], 3);
        }
    };
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        const MODELOBJECT& o = set.pObjects[i];
        ASSERT_GE(o.nVertices, 0);
        ASSERT_GE(o.nTexTris, 0);
        ASSERT_GE(o.nTexQuads, 0);
        ASSERT_GE(o.nColorTris, 0);
        ASSERT_GE(o.nColorQuads, 0);
        // Together with the non-negative counts above, this keeps the coloured corners inside
        // their fixed arrays.
        ASSERT_LE(3 * o.nColorTris + 4 * o.nColorQuads, kMaxColorCorners);
        ASSERT_NE(o.pVertices, nullptr);
        ASSERT_NE(o.pColors, nullptr);
        ASSERT_NE(o.pColorIndices, nullptr);
        // The textured arrays are null exactly when their count is zero, whereas the vertex and
        // colour arrays just asserted are present at any count.
        EXPECT_EQ(o.pTriIndices == nullptr, o.nTexTris == 0);
        EXPECT_EQ(o.pTriTexCoords == nullptr, o.nTexTris == 0);
        EXPECT_EQ(o.pTriPalettes == nullptr, o.nTexTris == 0);
        EXPECT_EQ(o.pQuadIndices == nullptr, o.nTexQuads == 0);
        EXPECT_EQ(o.pQuadTexCoords == nullptr, o.nTexQuads == 0);
        EXPECT_EQ(o.pQuadPalettes == nullptr, o.nTexQuads == 0);
        for (int v = 0; v < o.nVertices; ++v) {
            for (double c : {o.pVertices[v].x, o.pVertices[v].y, o.pVertices[v].z}) {
                // The limits come from the 16-bit range in hundredths. The single-precision 0.01
                // is slightly below 0.01, so even -32768 gives about -327.67999 and stays inside.
                ASSERT_GE(c, -327.68);
                ASSERT_LE(c, 327.67);
            }
        }
        for (int e = 0; e < kMaxColorCorners; ++e) {
            for (float c : {o.pColors[e].r, o.pColors[e].g, o.pColors[e].b}) {
                ASSERT_GE(c, 0.0f);
                ASSERT_LE(c, 1.0f);
            }
            // -32768 / 8 is -4096 and 32767 / 8 is 4095, the two ends of what a 16-bit reference
            // can become.
            ASSERT_GE(o.pColorIndices[e], -4096);
            ASSERT_LE(o.pColorIndices[e], 4095);
        }
        for (int e = 0; e < 3 * o.nTexTris; ++e) ASSERT_LE(std::abs(o.pTriIndices[e]), 4096);
        for (int e = 0; e < 4 * o.nTexQuads; ++e) ASSERT_LE(std::abs(o.pQuadIndices[e]), 4096);
        expectTexCoords(o.pTriTexCoords, 3 * o.nTexTris);
        expectTexCoords(o.pQuadTexCoords, 4 * o.nTexQuads);
        expectPalettes(o.pTriPalettes, o.nTexTris);
        expectPalettes(o.pQuadPalettes, o.nTexQuads);
    }
}

TEST(ModelParserRobustness, EveryCutOfTheDataIsRefused) {
    const ModelData model = ModelWithImage();
    const Bytes data = BuildModelData(model);
    {
        ParsedModel whole(data);
        ASSERT_NE(whole.set, nullptr);
        EXPECT_TRUE(whole.messages.empty());
        // The image has two palettes, and each gives one layer.
        EXPECT_EQ(whole.set->nTexLayers, 2);
    }
    CModelParser parser;
    for (std::size_t cut = 0; cut < data.size(); ++cut) {
        // A new old set is needed in each round, because a cut past the start of the first object
        // makes the parser release it.
        MODELSET* oldSet = ParseExact(parser, data, nullptr);
        MessageRecorder recorder;
        MODELSET* result = ParseExact(parser, Bytes(data.begin(), data.begin() + cut), oldSet);
        ASSERT_EQ(recorder.messages, std::vector<std::string>{str::kDataTruncated}) << cut;
        // The section table and the entry table lie in front of the first object. With three
        // sections and two entries they end at 16 + 12 + 2 * 8 = 44, so a cut at 43 still hands
        // the old set back and a cut at 44 does not.
        if (cut < ObjectStart(model, 0)) {
            ASSERT_EQ(result, oldSet) << cut;  // refused before the old set was released
            ExpectSoundSet(*result);
            ReleaseModelSet(result);
        } else {
            ASSERT_EQ(result, nullptr) << cut;
        }
    }
}

TEST(ModelParserRobustness, DamagedBytesGiveASoundSetOrARefusal) {
    const Bytes valid = BuildModelData(ModelWithImage());
    const std::vector<std::string> refusals = {
        str::kOffsetError,    str::kNotObject,         str::kObjectOffsetError, str::kDataTruncated,
        str::kTooManyObjects, str::kPolygonCountError, str::kImageSizeError,
    };
    const uint8_t edgeValues[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x10, 0x08};
    // The fixed seed gives the same damage in each run, so a reported trial number can be
    // reproduced.
    std::mt19937 random(20261218);
    for (int trial = 0; trial < 4000; ++trial) {
        Bytes data = valid;
        // One to four bytes are changed per trial; two changes may hit the same position.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = random() % data.size();
            // Half of the changes take an arbitrary byte. The others take a listed value, as 0x7F
            // or 0x80 in the top byte of a number reaches the edges of its signed range far more
            // often than chance would.
            data[at] = random() % 2 ? static_cast<uint8_t>(random())
                                    : edgeValues[random() % std::size(edgeValues)];
        }
        ParsedModel parsed(data);
        // kPaletteOver does not stop a load, so it may stand beside a set or come before a
        // refusal. That is why two messages are allowed and only the last one is looked up among
        // the refusals.
        ASSERT_LE(parsed.messages.size(), 2u) << trial;
        if (parsed.set != nullptr) {
            ExpectSoundSet(*parsed.set);
            for (const std::string& message : parsed.messages) {
                EXPECT_EQ(message, str::kPaletteOver) << trial;
            }
        } else {
            // Asserted first because back() on an empty vector is undefined.
            ASSERT_FALSE(parsed.messages.empty()) << trial;
            EXPECT_NE(std::find(refusals.begin(), refusals.end(), parsed.messages.back()),
                      refusals.end())
                << trial << ": " << parsed.messages.back();
        }
        // A failed ASSERT in ExpectSoundSet returns here and not out of the test, so the loop is
        // ended by hand after the first bad trial.
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
