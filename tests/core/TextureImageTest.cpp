/*
 * Builds small model files in memory, runs them through the parser and checks the texture layers
 * and texel positions that come out. FlatImage makes an image, TexturedModel wraps images in one
 * object with a triangle and a quad, and BuildModelData turns that into bytes for ParsedModel,
 * whose set and messages the tests read. Texel and TexelAt then pick single colours out of the
 * set's texel block. A refused load leaves the set null, so tests that go on to read the set
 * assert that it exists first.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/ModelParser.h"
#include "platform/Strings.h"
#include "support/ModelDataBuilder.h"
#include "support/ParsedModel.h"

namespace {

using namespace fixtures;

using Bytes = std::vector<unsigned char>;
using Palette = std::array<uint16_t, 16>;

// An image of 4 * widthField x height texels, every index the same.
ImageData FlatImage(uint16_t widthField, uint16_t height, uint8_t index, int palettes = 1) {
    // Four texels per unit of width and two texels per byte give 2 * widthField * height bytes:
    // FlatImage(8, 32, 1) holds 512 bytes of 0x11. The index must stay below 16 to fit both halves
    // of a byte.
    ImageData image;
    image.palettes.assign(palettes, Palette{});
    image.widthField = widthField;
    image.height = height;
    image.indexBytes.assign(std::size_t{2} * widthField * height,
                            static_cast<uint8_t>(index | index << 4));
    return image;
}

// One object with a textured triangle (corner a at u, v) and a textured quad.
ModelData TexturedModel(const std::vector<ImageData>& images, uint8_t u = 0, uint8_t v = 0) {
    ModelData model;
    model.objects.resize(1);
    ObjectData& object = model.objects[0];
    object.vertices.resize(4);
    // The parser exchanges the first two corners of a polygon, so the position goes on the
    // triangle's first corner and on the quad's second one. The tests then find it at corner 1 and
    // corner 0, which covers both directions of the exchange.
    object.texturedTriangles = {{{{{0, u, v}, {1, 0, 0}, {2, 0, 0}}}, 0}};
    object.texturedQuads = {{{{{0, 0, 0}, {1, u, v}, {2, 0, 0}, {3, 0, 0}}}, 0}};
    for (const ImageData& image : images) {
        model.sections.push_back(BuildImageSection(image));
    }
    return model;
}

// The channels are int so that sums such as 8 * j + 7 can stand in braces without narrowing, and
// so that they print as numbers and not as characters.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Reads four bytes in the order red, green, blue, alpha. Nothing is checked here: pTexels must not
// be null and the four bytes must lie inside the texel block.
Rgba TexelAt(const MODELSET& set, std::size_t byte) {
    const unsigned char* t = set.pTexels + byte;
    return {t[0], t[1], t[2], t[3]};
}

// Texel (x, y) of layer p, at byte ((p * nTexHeight + y) * nTexWidth + x) * 4.
Rgba Texel(const MODELSET& set, int layer, int x, int y) {
    return TexelAt(set, ((std::size_t(layer) * set.nTexHeight + y) * set.nTexWidth + x) * 4);
}

TEST(TextureImage, RoundTextureSize) {
    // A size becomes the smallest of 64, 128 and 256 that holds it. 300 shows that the result
    // stops at 256, so images larger than that need a check of their own.
    const std::pair<int, int> cases[] = {{0, 64},    {1, 64},    {64, 64},   {65, 128},
                                         {128, 128}, {129, 256}, {256, 256}, {300, 256}};
    for (const auto& [n, size] : cases) {
        EXPECT_EQ(CModelParser::RoundTextureSize(n), size) << n;
    }
}

TEST(TextureImage, ColorEntriesBecomeEightBitChannels) {
    // An entry holds red in its low five bits, then green, then blue, and a five-bit value c
    // becomes 8 * c + 7. In 0x4210 the three values are 16, so the channels are 135. 0x8000 gives
    // the same colour as 0, which shows that the top bit has no effect.
    const std::pair<uint16_t, Rgba> cases[] = {
        {0x0000, {7, 7, 7, 255}},    {0x7FFF, {255, 255, 255, 255}}, {0x8000, {7, 7, 7, 255}},
        {0x001F, {255, 7, 7, 255}},  {0x03E0, {7, 255, 7, 255}},     {0x7C00, {7, 7, 255, 255}},
        {0x0421, {15, 15, 15, 255}}, {0x4210, {135, 135, 135, 255}},
    };
    for (const auto& [entry, color] : cases) {
        ImageData image = FlatImage(1, 1, 5);
        image.palettes[0][5] = entry;
        ParsedModel parsed(BuildModelData(TexturedModel({image})));
        ASSERT_NE(parsed.set, nullptr);
        EXPECT_EQ(Texel(*parsed.set, 0, 0, 0), color) << std::hex << entry;
        // The last texel of this 4 x 1 image sits in the high half of the second byte, so both
        // ends of the row are covered.
        EXPECT_EQ(Texel(*parsed.set, 0, 3, 0), color) << std::hex << entry;
    }
}

TEST(TextureImage, IndexZeroIsTransparentWhateverItsColor) {
    ImageData image = FlatImage(1, 1, 0);
    // 0x50 gives texel 0 the index 0 and texel 1 the index 5. White with alpha 0 beside near-black
    // with alpha 255 shows that alpha follows the index and not the colour.
    image.indexBytes = {0x50, 0x00};
    image.palettes[0][0] = 0x7FFF;
    image.palettes[0][5] = 0x0000;
    ParsedModel parsed(BuildModelData(TexturedModel({image})));
    ASSERT_NE(parsed.set, nullptr);
    EXPECT_EQ(Texel(*parsed.set, 0, 0, 0), (Rgba{255, 255, 255, 0}));
    EXPECT_EQ(Texel(*parsed.set, 0, 1, 0), (Rgba{7, 7, 7, 255}));
}

TEST(TextureImage, EachByteHoldsTheLeftTexelInItsLowBits) {
    ImageData image = FlatImage(1, 2, 0);
    image.palettes[0][1] = 0x001F;
    image.palettes[0][2] = 0x03E0;
    image.palettes[0][3] = 0x7C00;
    // A row is two bytes long here. 0x21 is read as 1 then 2 and 0x03 as 3 then 0, which gives
    // red, green, blue, clear; the second row holds the same indices in reverse.
    image.indexBytes = {0x21, 0x03, 0x30, 0x12};
    ParsedModel parsed(BuildModelData(TexturedModel({image})));
    ASSERT_NE(parsed.set, nullptr);
    const Rgba clear{7, 7, 7, 0}, red{255, 7, 7, 255}, green{7, 255, 7, 255}, blue{7, 7, 255, 255};
    const Rgba rows[2][4] = {{red, green, blue, clear}, {clear, blue, green, red}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Texel(*parsed.set, 0, x, y), rows[y][x]) << x << ", " << y;
        }
    }
}

TEST(TextureImage, OneLayerPerPaletteWithTheImageInItsTopLeftCorner) {
    ImageData image = FlatImage(25, 60, 1, 3);  // 100 x 60 texels
    image.palettes[0][1] = 0x001F;
    image.palettes[1][1] = 0x03E0;
    image.palettes[2][1] = 0x7C00;
    image.indexBytes[0] = 0x01;  // texel (1, 0) has index 0
    ParsedModel parsed(BuildModelData(TexturedModel({image})));
    ASSERT_NE(parsed.set, nullptr);
    const MODELSET& set = *parsed.set;
    // 100 x 60 is padded to 128 x 64, which makes 8192 texels per layer. The three palettes give
    // three coloured copies of the same indices.
    EXPECT_EQ(set.nTexWidth, 128);
    EXPECT_EQ(set.nTexHeight, 64);
    EXPECT_EQ(set.nTexLayers, 3);
    EXPECT_EQ(set.nLayerTexels, 8192);

    // Layer 2 starts at byte 2 * 8192 * 4.
    EXPECT_EQ(TexelAt(set, 2 * 8192 * 4), (Rgba{7, 7, 255, 255}));
    // (99, 59) is the last texel of the image. Finding it in all three layers shows that the row
    // length and the step between layers both use the padded size.
    EXPECT_EQ(TexelAt(set, 2 * 8192 * 4 + (59 * 128 + 99) * 4), (Rgba{7, 7, 255, 255}));
    EXPECT_EQ(TexelAt(set, 1 * 8192 * 4 + (59 * 128 + 99) * 4), (Rgba{7, 255, 7, 255}));
    EXPECT_EQ(TexelAt(set, (59 * 128 + 99) * 4), (Rgba{255, 7, 7, 255}));
    // A transparent texel inside the image keeps its palette colour, here 7, 7, 7, unlike the
    // margin, where the colour is 0 as well.
    EXPECT_EQ(Texel(set, 1, 1, 0), (Rgba{7, 7, 7, 0}));
    // The margins right of and below the image hold 0.
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(Texel(set, layer, 100, 0), (Rgba{0, 0, 0, 0}));
        EXPECT_EQ(Texel(set, layer, 127, 59), (Rgba{0, 0, 0, 0}));
        EXPECT_EQ(Texel(set, layer, 0, 60), (Rgba{0, 0, 0, 0}));
        EXPECT_EQ(Texel(set, layer, 127, 63), (Rgba{0, 0, 0, 0}));
    }
}

// Texel positions become u / (qw * nTexWidth), v / (qh * nTexHeight), with
// qw = nTexWidth / image width rounded down (likewise qh).
struct NormalizeCase {
    // The width counts units of four texels, while u and v are positions in texels.
    uint16_t widthField, height;
    uint8_t u, v;
    int texWidth, texHeight;
    float normalizedU, normalizedV;
};

class Normalization : public testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalization, DividesByTheQuotientTimesThePaddedSize) {
    const NormalizeCase& c = GetParam();
    ParsedModel parsed(
        BuildModelData(TexturedModel({FlatImage(c.widthField, c.height, 1)}, c.u, c.v)));
    ASSERT_NE(parsed.set, nullptr);
    EXPECT_TRUE(parsed.messages.empty());
    EXPECT_EQ(parsed.set->nTexWidth, c.texWidth);
    EXPECT_EQ(parsed.set->nTexHeight, c.texHeight);
    const MODELOBJECT& o = parsed.set->pObjects[0];
    // Corner a of the triangle is stored as corner 1; corner b of the quad as corner 0.
    EXPECT_EQ(o.pTriTexCoords[1].u, c.normalizedU);
    EXPECT_EQ(o.pTriTexCoords[1].v, c.normalizedV);
    EXPECT_EQ(o.pQuadTexCoords[0].u, c.normalizedU);
    EXPECT_EQ(o.pQuadTexCoords[0].v, c.normalizedV);
    // The other corners were given texel 0, so a position that lands on the wrong corner is
    // noticed.
    EXPECT_EQ(o.pTriTexCoords[0].u, 0.0f);
}

// 25 x 60 means 100 x 60 texels in 128 x 64: both quotients are 1, so 50 / 128 = 0.390625 and 30 /
// 64 = 0.46875. 8 x 32 means 32 x 32 texels in 64 x 64: the quotient is 2, so 16 / 128 = 0.125.
// The comparison is exact: the last case gives the float nearest to 5 / 192, and the others divide
// by powers of two.
INSTANTIATE_TEST_SUITE_P(
    TextureImage, Normalization,
    testing::Values(NormalizeCase{25, 60, 50, 30, 128, 64, 0.390625f, 0.46875f},
                    NormalizeCase{8, 32, 16, 16, 64, 64, 0.125f, 0.125f},
                    NormalizeCase{64, 256, 255, 255, 256, 256, 0.99609375f, 0.99609375f},
                    NormalizeCase{16, 64, 32, 63, 64, 64, 0.5f, 0.984375f},
                    NormalizeCase{1, 1, 2, 1, 64, 64, 2.0f / 1024, 1.0f / 4096},
                    NormalizeCase{33, 129, 100, 200, 256, 256, 100.0f / 256, 200.0f / 256},
                    // 20 x 21 texels fit their layer 3 times: 5 / 192.
                    NormalizeCase{5, 21, 5, 5, 64, 64, 0x1.aaaaaap-6f, 0x1.aaaaaap-6f}));

TEST(TextureImage, TheLastImageSectionIsKept) {
    // The first image differs in size and palette count, so a value left over from it would show:
    // with its 256 texels across, 16 would become 0.0625 instead of 0.125.
    ImageData first = FlatImage(64, 256, 1, 4);
    ImageData second = FlatImage(8, 32, 2, 2);
    second.palettes[1][2] = 0x001F;
    ModelData model = TexturedModel({first, second}, 16, 16);
    model.sections.insert(model.sections.begin() + 1, Bytes(16, 0));  // not an image
    ParsedModel parsed(BuildModelData(model));
    ASSERT_NE(parsed.set, nullptr);
    const MODELSET& set = *parsed.set;
    EXPECT_EQ(set.nTexWidth, 64);
    EXPECT_EQ(set.nTexHeight, 64);
    EXPECT_EQ(set.nTexLayers, 2);
    EXPECT_EQ(set.nLayerTexels, 4096);
    EXPECT_EQ(Texel(set, 1, 31, 31), (Rgba{255, 7, 7, 255}));
    EXPECT_EQ(parsed.set->pObjects[0].pTriTexCoords[1].u, 0.125f);
}

TEST(TextureImage, OtherImageKindsAreIgnored) {
    ImageData eightBit = FlatImage(8, 32, 1);
    eightBit.flags = 9;
    ImageData otherIdentifier = FlatImage(8, 32, 1);
    otherIdentifier.identifier = 0x11;
    // One image differs in its flags and the other in its identifier. Both are passed over without
    // a message, and the set still loads, with no texels and a width of 0.
    for (const ImageData& image : {eightBit, otherIdentifier}) {
        ParsedModel parsed(BuildModelData(TexturedModel({image}, 16, 20)));
        ASSERT_NE(parsed.set, nullptr);
        EXPECT_TRUE(parsed.messages.empty());
        EXPECT_EQ(parsed.set->pTexels, nullptr);
        EXPECT_EQ(parsed.set->nTexWidth, 0);
        EXPECT_EQ(parsed.set->nTexLayers, 0);
        // Without an image the texel positions stay as read.
        EXPECT_EQ(parsed.set->pObjects[0].pTriTexCoords[1].u, 16.0f);
        EXPECT_EQ(parsed.set->pObjects[0].pTriTexCoords[1].v, 20.0f);
    }
}

TEST(TextureImage, MoreThanSixteenPalettesKeepsTheFirstSixteen) {
    ImageData image = FlatImage(8, 32, 1, 17);
    for (int j = 0; j < 17; ++j) {
        // Palette j gives index 1 the entry j, which is a red of j, so layer j must show 8 * j +
        // 7. Layer 15 shows 127.
        image.palettes[j][1] = static_cast<uint16_t>(j);
    }
    ParsedModel parsed(BuildModelData(TexturedModel({image}, 16, 16)));
    // This message does not refuse the load; the set comes with it.
    EXPECT_EQ(parsed.messages, std::vector<std::string>{str::kPaletteOver});
    ASSERT_NE(parsed.set, nullptr);
    const MODELSET& set = *parsed.set;
    EXPECT_EQ(set.nTexLayers, 16);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(Texel(set, j, 31, 31), (Rgba{8 * j + 7, 7, 7, 255})) << j;
    }
    // The image after the seventeenth palette is read at its place.
    EXPECT_EQ(set.nTexWidth, 64);
    EXPECT_EQ(set.pObjects[0].pTriTexCoords[1].u, 0.125f);
}

TEST(TextureImage, NoPaletteGivesNoLayer) {
    ParsedModel parsed(BuildModelData(TexturedModel({FlatImage(8, 32, 1, 0)}, 16, 16)));
    ASSERT_NE(parsed.set, nullptr);
    EXPECT_TRUE(parsed.messages.empty());
    EXPECT_EQ(parsed.set->pTexels, nullptr);
    EXPECT_EQ(parsed.set->nTexLayers, 0);
    // The size is still recorded and the texel positions are still divided by it, unlike with an
    // ignored image, which leaves the width at 0.
    EXPECT_EQ(parsed.set->nTexWidth, 64);
    EXPECT_EQ(parsed.set->nLayerTexels, 4096);
    EXPECT_EQ(parsed.set->pObjects[0].pTriTexCoords[1].u, 0.125f);
}

// An image that does not fit a layer, or has no texels, refuses the load.
TEST(TextureImage, ImagesOfNoSizeOrTooLargeAreRefused) {
    // A width field of 65 means 260 texels, over the limit of 256. 16448 * 4 is 65792, which would
    // wrap to 256 in 16 bits, so the width must be worked out in a wider type.
    const std::pair<uint16_t, uint16_t> sizes[] = {{0, 32},  {8, 0},     {65, 32},
                                                   {8, 257}, {16448, 1}, {0xFFFF, 0xFFFF}};
    for (const auto& [widthField, height] : sizes) {
        // The index bytes stay those of a 4 x 1 image. The size error as sole message shows that
        // the size is judged before a shortage of index bytes is reported.
        ImageData image = FlatImage(1, 1, 1);
        image.widthField = widthField;
        image.height = height;
        ParsedModel parsed(BuildModelData(TexturedModel({image})));
        EXPECT_EQ(parsed.set, nullptr) << widthField << " x " << height;
        EXPECT_EQ(parsed.messages, std::vector<std::string>{str::kImageSizeError});
    }
}

TEST(TextureImage, ImageCutShortIsRefused) {
    ImageData image = FlatImage(8, 32, 1);
    // This leaves 511 of the 512 bytes that the size calls for.
    image.indexBytes.pop_back();
    ParsedModel parsed(BuildModelData(TexturedModel({image})));
    EXPECT_EQ(parsed.set, nullptr);
    EXPECT_EQ(parsed.messages, std::vector<std::string>{str::kDataTruncated});
}

}  // namespace
