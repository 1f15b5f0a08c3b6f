// The exact content of small exports: the OBJ and MTL texts, the glTF
// geometry values, the linear colours and the flat-shaded corners.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "ExportFixtures.h"
#include "export/ModelExport.h"
#include "support/ParsedModel.h"

namespace {

using namespace exportfx;

// Gives a test a temporary folder of its own, exports into it and reads the files back. A model
// goes the whole way: it is built as bytes, parsed, and then written by ExportModelSet.
class ExportContentTest : public ::testing::Test {
protected:
    // Exports the set to NAME in the temporary folder; the path.
    QString Export(const fixtures::ModelData& data, const QString& name,
                   ExportSettings settings = {}) {
        // The parsed set is gone when this function returns; what the tests look at afterwards is
        // the files.
        fixtures::ParsedModel parsed(fixtures::BuildModelData(data));
        const QString path = m_dir.filePath(name);
        QString error;
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the export is skipped by the if below.
        EXPECT_NE(parsed.set, nullptr);
        if (parsed.set) {
            // The ending of the name picks the format, so it must be one that ExportFormatOf
            // knows. The nullopt exports the whole set and not a single object.
            EXPECT_TRUE(ExportModelSet(*parsed.set, settings, *ExportFormatOf(path), path,
                                       std::nullopt, &error))
                << error.toStdString();
        }
        return path;
    }

    // The values of one attribute (or of the indices) of primitive p of mesh 0.
    std::vector<double> Values(const tinygltf::Model& model, int p, const std::string& attribute) {
        const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(p);
        int components = 0;
        // An empty name stands for the indices. An attribute that is missing makes at() throw,
        // which fails the test.
        return AccessorValues(
            model, attribute.empty() ? primitive.indices : primitive.attributes.at(attribute),
            &components);
    }

    // The folder is removed with its files when the fixture is destroyed, so a path from Export is
    // of use within its own test only.
    QTemporaryDir m_dir;
};

TEST_F(ExportContentTest, ObjAndMtlTextsOfASmallSet) {
    // Positions of -100 and 100 come out as -1 and 1, and a byte c as c / 255, so 128 gives
    // 0.5019608. The textured quad has vertices of its own, numbered on from 4. Its texel rows 0
    // to 16 of 64 become v 1 down to 0.75, because v runs upwards in OBJ. The empty second object
    // still gets its o line.
    const QString path = Export(TinySet(), QStringLiteral("tiny.obj"));
    EXPECT_EQ(ReadBytes(path).toStdString(),
              "# KAVO\n"
              "mtllib tiny.mtl\n"
              "o model 0\n"
              "v -1 -1 0 1 0.5019608 0\n"
              "v 1 -1 0 0 0 1\n"
              "v 1 1 0 0.003921569 0.007843138 0.011764706\n"
              "usemtl colour\n"
              "f 1 2 3\n"
              "v -1 -1 0 1 1 1\n"
              "v 1 -1 0 1 1 1\n"
              "v 1 1 0 1 1 1\n"
              "v -1 1 0 1 1 1\n"
              "vt 0 0.75\n"
              "vt 0.5 0.75\n"
              "vt 0.5 1\n"
              "vt 0 1\n"
              "usemtl palette_0\n"
              "f 4/1 5/2 6/3 7/4\n"
              "o model 1\n");
    // The palette's material names one PNG for both colour and opacity, as a layer carries alpha
    // beside its colours.
    EXPECT_EQ(ReadBytes(m_dir.filePath(QStringLiteral("tiny.mtl"))).toStdString(),
              "# KAVO\n"
              "\n"
              "newmtl colour\n"
              "Kd 1 1 1\n"
              "Ks 0 0 0\n"
              "d 1\n"
              "illum 1\n"
              "\n"
              "newmtl palette_0\n"
              "Kd 1 1 1\n"
              "Ks 0 0 0\n"
              "d 1\n"
              "illum 1\n"
              "map_Kd tiny_0.png\n"
              "map_d tiny_0.png\n");
}

// Corners in drawing order (the file's first two swapped), a quad as
// (0, 1, 3) and (1, 2, 3), texture v as the layer's rows run.
TEST_F(ExportContentTest, GltfGeometryOfASmallSet) {
    const tinygltf::Model model = LoadGltf(Export(TinySet(), QStringLiteral("tiny.glb")));
    ASSERT_EQ(model.meshes.size(), 1u);
    ASSERT_EQ(model.meshes[0].primitives.size(), 2u);
    // Primitive 0 is the coloured triangle and primitive 1 the textured quad.
    EXPECT_EQ(Values(model, 0, "POSITION"), (std::vector<double>{-1, -1, 0, 1, -1, 0, 1, 1, 0}));
    EXPECT_EQ(Values(model, 0, ""), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Values(model, 1, "POSITION"),
              (std::vector<double>{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}));
    EXPECT_EQ(Values(model, 1, ""), (std::vector<double>{0, 1, 3, 1, 2, 3}));
    // Texels 32 and 16 of a 64 x 64 layer give 0.5 and 0.25. The two bottom corners come first and
    // have the larger v, the reverse of the OBJ text.
    EXPECT_EQ(Values(model, 1, "TEXCOORD_0"),
              (std::vector<double>{0, 0.25, 0.5, 0.25, 0.5, 0, 0, 0}));
    EXPECT_EQ(model.meshes[0].primitives[1].attributes.count("COLOR_0"), 0u);
    const std::vector<double> colours = Values(model, 0, "COLOR_0");
    // Colours are stored as linear values: byte 128 becomes 0.2158605009 and byte 1 becomes 1 /
    // 255 / 12.92 = 0.000303527.
    const std::vector<double> expected{1.0, 0.2158605009, 0.0,          0.0,         0.0,
                                       1.0, 0.0003035270, 0.0006070540, 0.0009105810};
    ASSERT_EQ(colours.size(), expected.size());
    // Floats near 0.2159 lie about 1.5e-8 apart, so a tolerance of 1e-9 lets a single float pass
    // there.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(colours[i], expected[i], 1e-9) << i;
}

TEST_F(ExportContentTest, MoreThan65535VerticesTake32BitIndices) {
    // 16500 quads with four corners of their own give 66000 vertices, too many for 16-bit indices,
    // and two triangles per quad give 99000 indices. The small set below checks that 16-bit
    // indices are still used where they are enough.
    const tinygltf::Model model = LoadGltf(Export(LargeObjectSet(), QStringLiteral("large.glb")));
    const tinygltf::Primitive& primitive = model.meshes.at(0).primitives.at(0);
    EXPECT_EQ(model.accessors.at(primitive.attributes.at("POSITION")).count, 66000u);
    EXPECT_EQ(model.accessors.at(primitive.indices).componentType,
              TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    EXPECT_EQ(model.accessors.at(primitive.indices).count, 6u * 16500);
    const tinygltf::Model small = LoadGltf(Export(TinySet(), QStringLiteral("small.glb")));
    EXPECT_EQ(small.accessors.at(small.meshes.at(0).primitives.at(0).indices).componentType,
              TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
}

// A glTF viewer encodes linear colour as sRGB for the screen: every byte of
// the file comes back as itself.
TEST_F(ExportContentTest, EveryColourByteShowsAsItselfInAGltfViewer) {
    fixtures::ModelData data;
    fixtures::ObjectData object;
    object.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    // Steps of three let one triangle carry three byte values: 0, 1, 2, then 3, 4, 5. The last
    // triangle starts at 255, where min keeps its other two corners at 255 as well.
    for (int byte = 0; byte < 256; byte += 3) {
        fixtures::ColoredTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            const auto value = static_cast<uint8_t>(std::min(byte + k, 255));
            // Green runs against red and blue, so a green exchanged with another channel would be
            // noticed.
            triangle.corners[k] = {k, value, static_cast<uint8_t>(255 - value), value};
        }
        object.coloredTriangles.push_back(triangle);
    }
    data.objects.push_back(object);
    const tinygltf::Model model = LoadGltf(Export(data, QStringLiteral("colours.gltf")));
    const std::vector<double> colours = Values(model, 0, "COLOR_0");
    std::vector<int> seen(256, 0);
    for (size_t i = 0; i + 2 < colours.size(); i += 3) {
        const int red = ScreenByte(colours[i]);
        // These two checks end the test before red is used as an index into seen.
        ASSERT_GE(red, 0);
        ASSERT_LE(red, 255);
        EXPECT_EQ(ScreenByte(colours[i + 1]), 255 - red) << "vertex " << i / 3;
        EXPECT_EQ(ScreenByte(colours[i + 2]), red) << "vertex " << i / 3;
        seen[red] = 1;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
}

TEST_F(ExportContentTest, LinearValuesOfSomeBytes) {
    // 10 and 11 lie on either side of the bend in the sRGB curve at 0.04045: 10 / 255 = 0.0392 is
    // divided by 12.92, while 11 / 255 = 0.0431 goes through the power of 2.4.
    const struct {
        uint8_t byte;
        double linear;
    } cases[] = {{0, 0.0},           {1, 0.000303527},    {10, 0.0030352699},  {11, 0.0033465358},
                 {50, 0.0318960324}, {128, 0.2158605009}, {200, 0.5775804520}, {254, 0.9911020994},
                 {255, 1.0}};
    fixtures::ModelData data;
    fixtures::ObjectData object;
    for (const auto& c : cases) {
        const int first = static_cast<int>(object.vertices.size());
        object.vertices.push_back({static_cast<int16_t>(first), 0, 0});
        object.vertices.push_back({static_cast<int16_t>(first), 100, 0});
        object.vertices.push_back({static_cast<int16_t>(first), 0, 100});
        fixtures::ColoredTriangle triangle;
        for (int k = 0; k < 3; ++k) triangle.corners[k] = {first + k, c.byte, c.byte, c.byte};
        object.coloredTriangles.push_back(triangle);
    }
    data.objects.push_back(object);
    const tinygltf::Model model = LoadGltf(Export(data, QStringLiteral("linear.glb")));
    const std::vector<double> colours = Values(model, 0, "COLOR_0");
    ASSERT_EQ(colours.size(), 9u * std::size(cases));
    for (size_t n = 0; n < std::size(cases); ++n) {
        // Three corners with three channels make nine values per triangle, so 9 * n is the red of
        // the first corner of case n.
        EXPECT_NEAR(colours[9 * n], cases[n].linear, 1e-9) << int{cases[n].byte};
    }
}

// glShadeModel(GL_FLAT) fills each triangle and quad with its last corner's
// colour; textured polygons stay white.
TEST_F(ExportContentTest, FlatShadingGivesEachCornerThePolygonsLastColour) {
    fixtures::ModelData data = TinySet();
    fixtures::ColoredQuad quad;
    // The corners are in file order, with vertex 1 ahead of vertex 0. The exchange of the first
    // two leaves the last corner in place, so 100, 110, 120 is expected on all four. The first
    // export setting below turns flat shading on.
    quad.corners = {{{1, 10, 20, 30}, {0, 40, 50, 60}, {2, 70, 80, 90}, {3, 100, 110, 120}}};
    data.objects[0].coloredQuads.push_back(quad);
    const QString path = Export(data, QStringLiteral("flat.obj"), ExportSettings{true, false});
    const ObjFile obj = ReadObj(ReadBytes(path));
    std::vector<std::vector<int>> colours;
    for (const std::vector<float>& v : obj.vertices) {
        // The text holds c / 255 cut to a few digits, and rounding the product gives the byte
        // back: 0.003921569 * 255 rounds to 1.
        colours.push_back({static_cast<int>(std::lround(v.at(3) * 255)),
                           static_cast<int>(std::lround(v.at(4) * 255)),
                           static_cast<int>(std::lround(v.at(5) * 255))});
    }
    const std::vector<int> triangle{1, 2, 3}, quadLast{100, 110, 120}, white{255, 255, 255};
    EXPECT_EQ(colours,
              (std::vector<std::vector<int>>{triangle, triangle, triangle, quadLast, quadLast,
                                             quadLast, quadLast, white, white, white, white}));
}

}  // namespace
