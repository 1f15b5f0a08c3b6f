// Sets at the edges: nothing to draw, no image, 16 palettes, 256 objects,
// corners out of range, palettes past the last layer, one object only.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "ExportFixtures.h"
#include "export/ModelExport.h"
#include "support/ParsedModel.h"

namespace {

using namespace exportfx;

// Exports sets with the default settings into a folder of the test's own, then reads back the
// files and the folder's listing. The listing is part of the check: it shows that no file was
// written that the set does not need.
class ExportEdgeSetTest : public ::testing::Test {
protected:
    // The last argument is the number of the one object to export; without it the whole set is
    // written.
    QString Export(const fixtures::ModelData& data, const QString& name,
                   std::optional<uint32_t> model = std::nullopt) {
        fixtures::ParsedModel parsed(fixtures::BuildModelData(data));
        const QString path = m_dir.filePath(name);
        EXPECT_NE(parsed.set, nullptr);
        QString error;
        if (parsed.set) {
            EXPECT_TRUE(ExportModelSet(*parsed.set, ExportSettings{}, *ExportFormatOf(path), path,
                                       model, &error))
                << error.toStdString();
        }
        return path;
    }

    // QJsonObject returns its keys sorted, so the expected lists are alphabetical and say nothing
    // about the order in the file.
    static std::vector<std::string> Keys(const QJsonObject& object) {
        std::vector<std::string> keys;
        for (const QString& key : object.keys()) keys.push_back(key.toStdString());
        return keys;
    }

    // An element without a name gives an empty string, so the result keeps one entry per element
    // and its length can be relied on.
    static std::vector<std::string> Names(const QJsonArray& array) {
        std::vector<std::string> names;
        for (const QJsonValue& value : array) {
            names.push_back(value[QStringLiteral("name")].toString().toStdString());
        }
        return names;
    }

    QTemporaryDir m_dir;
};

// No buffer, no mesh, no material: only the nodes, and no empty array.
TEST_F(ExportEdgeSetTest, NothingToDrawGivesNodesOnly) {
    // The comparison is byte for byte, so the order of the keys and the lack of spaces count too.
    const QByteArray json =
        R"({"asset":{"generator":"KAVO","version":"2.0"},"nodes":[{"name":"model 0"},)"
        R"({"name":"model 1"}],"scene":0,"scenes":[{"nodes":[0,1]}]})";
    EXPECT_EQ(ReadBytes(Export(NothingDrawnSet(), QStringLiteral("none.gltf"))), json);

    const GlbChunks chunks =
        ReadGlb(ReadBytes(Export(NothingDrawnSet(), QStringLiteral("none.glb"))));
    EXPECT_EQ(chunks.problem, "");
    // The JSON chunk is filled up with spaces to a multiple of 4 bytes: a length of 4n + 1 takes
    // three. The outer % 4 turns a remainder of 0 into no spaces instead of four.
    EXPECT_EQ(chunks.json, json + QByteArray((4 - json.size() % 4) % 4, ' '));
    // Without geometry there are no bytes to store, so the second chunk is left out and not
    // written empty.
    EXPECT_FALSE(chunks.bin.has_value());

    EXPECT_EQ(ReadBytes(Export(NothingDrawnSet(), QStringLiteral("none.obj"))),
              QByteArray("# KAVO\no model 0\no model 1\n"));
    // The set does hold an image, but no polygon is drawn with it, so neither a PNG nor an MTL or
    // .bin file appears.
    EXPECT_EQ(Listing(m_dir.path()),
              (std::vector<std::string>{"none.glb", "none.gltf", "none.obj"}));
}

TEST_F(ExportEdgeSetTest, WithoutImageTexturedPolygonsAreWhiteAndNothingIsTextured) {
    const QJsonObject json = GltfJson(Export(NoTextureSet(), QStringLiteral("plain.gltf")));
    // The keys for images, samplers and textures are absent, while the colours still need
    // accessors, buffers and a material.
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"accessors", "asset", "bufferViews", "buffers",
                                                    "extensionsUsed", "materials", "meshes",
                                                    "nodes", "scene", "scenes"}));
    EXPECT_EQ(Names(json[QStringLiteral("materials")].toArray()),
              std::vector<std::string>{"colour"});

    const Drawing drawing =
        ObjDrawing(ReadObj(ReadBytes(Export(NoTextureSet(), QStringLiteral("plain.obj")))));
    ASSERT_EQ(drawing.size(), 1u);
    // The coloured triangle comes first, followed by the textured triangle and quad, which share
    // its group because they have no layer to go to. The loop below therefore starts at 1.
    const std::vector<Polygon>& polygons = drawing[0].groups.at(kColours);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0][0].color[0], 255);
    EXPECT_EQ(polygons[0][1].color[1], 255);
    for (size_t p = 1; p < polygons.size(); ++p) {
        for (const Corner& corner : polygons[p]) {
            EXPECT_EQ(std::vector<int>(corner.color, corner.color + 3),
                      (std::vector<int>{255, 255, 255}));
        }
    }
    EXPECT_EQ(Listing(m_dir.path()),
              (std::vector<std::string>{"plain.bin", "plain.gltf", "plain.mtl", "plain.obj"}));
}

// Palette numbers reach 3 only: four of the sixteen layers are drawn.
TEST_F(ExportEdgeSetTest, SixteenPalettesGiveTheFourLayersDrawn) {
    const QJsonObject json = GltfJson(Export(SixteenPaletteSet(), QStringLiteral("sixteen.gltf")));
    EXPECT_EQ(Names(json[QStringLiteral("materials")].toArray()),
              (std::vector<std::string>{"palette_0", "palette_1", "palette_2", "palette_3"}));
    // The other twelve layers get no PNG, since no polygon uses them.
    EXPECT_EQ(Listing(m_dir.path()),
              (std::vector<std::string>{"sixteen.bin", "sixteen.gltf", "sixteen_0.png",
                                        "sixteen_1.png", "sixteen_2.png", "sixteen_3.png"}));
}

TEST_F(ExportEdgeSetTest, TwoHundredFiftySixObjectsAreNodesModel0ToModel255) {
    const QJsonObject json = GltfJson(Export(ManyObjectSet(), QStringLiteral("many.glb")));
    std::vector<std::string> names;
    // The order is that of the objects' numbers, so model 10 follows model 9 and not model 1.
    for (int i = 0; i < 256; ++i) names.push_back("model " + std::to_string(i));
    EXPECT_EQ(Names(json[QStringLiteral("nodes")].toArray()), names);
    EXPECT_EQ(Names(json[QStringLiteral("meshes")].toArray()), names);
    EXPECT_EQ(json[QStringLiteral("scenes")][0][QStringLiteral("nodes")].toArray().size(), 256);

    const ObjFile obj = ReadObj(ReadBytes(Export(ManyObjectSet(), QStringLiteral("many.obj"))));
    EXPECT_EQ(obj.objects, names);
    // An object here has one triangle and one quad, which makes 2 * 256 faces.
    EXPECT_EQ(obj.faces.size(), 512u);
}

// Of each kind, the one polygon whose corners all exist is left.
TEST_F(ExportEdgeSetTest, PolygonsWithACornerOutOfRangeAreLeftOut) {
    const ObjFile obj = ReadObj(ReadBytes(Export(OutOfRangeSet(), QStringLiteral("range.obj"))));
    std::vector<std::pair<std::string, size_t>> faces;
    // The number of corners tells the triangles from the quads, since OBJ keeps a quad whole.
    for (const ObjFace& face : obj.faces) faces.emplace_back(face.material, face.vertices.size());
    EXPECT_EQ(faces, (std::vector<std::pair<std::string, size_t>>{
                         {"colour", 3}, {"colour", 4}, {"palette_0", 3}, {"palette_0", 4}}));
    const tinygltf::Model model = LoadGltf(Export(OutOfRangeSet(), QStringLiteral("range.glb")));
    const Drawing drawing = GltfDrawing(model);
    ASSERT_EQ(drawing.size(), 1u);
    // Here the quad is cut in two, so one triangle and one quad make 3 polygons in either group.
    EXPECT_EQ(drawing[0].groups.at(kColours).size(), 3u);
    EXPECT_EQ(drawing[0].groups.at(0).size(), 3u);
}

TEST_F(ExportEdgeSetTest, PalettesPastTheLastLayerAreWhiteAndUntextured) {
    const QJsonObject json = GltfJson(Export(MissingLayerSet(), QStringLiteral("layers.gltf")));
    EXPECT_EQ(Names(json[QStringLiteral("materials")].toArray()),
              (std::vector<std::string>{"colour", "palette_0", "palette_1"}));
    const Drawing drawing =
        ObjDrawing(ReadObj(ReadBytes(Export(MissingLayerSet(), QStringLiteral("layers.obj")))));
    ASSERT_EQ(drawing.size(), 1u);
    const Groups& groups = drawing[0].groups;
    // The set has layers 0 and 1. The row's quads with palettes 2 and 3 and the separate triangle
    // with palette 3 make these 3 polygons.
    ASSERT_EQ(groups.at(kColours).size(), 3u);
    EXPECT_EQ(groups.at(0).size(), 1u);
    EXPECT_EQ(groups.at(1).size(), 1u);
    for (const Polygon& polygon : groups.at(kColours)) {
        for (const Corner& corner : polygon) {
            EXPECT_EQ(std::vector<int>(corner.color, corner.color + 3),
                      (std::vector<int>{255, 255, 255}));
            // ObjDrawing leaves the position at 0, 0 when a face has no texture references.
            EXPECT_EQ(std::vector<float>(corner.texCoord, corner.texCoord + 2),
                      (std::vector<float>{0, 0}));
        }
    }
}

// The node keeps the object's number in the set; only its layers are written.
TEST_F(ExportEdgeSetTest, OneObjectOnlyKeepsItsNumber) {
    const QJsonObject json =
        GltfJson(Export(fixtures::SampleModel(), QStringLiteral("one.gltf"), 2));
    EXPECT_EQ(Names(json[QStringLiteral("nodes")].toArray()), std::vector<std::string>{"model 2"});
    // The name keeps the 2, but a scene refers to nodes by their place in the file, and the single
    // node is at 0.
    EXPECT_EQ(json[QStringLiteral("scenes")][0][QStringLiteral("nodes")].toArray(), QJsonArray{0});
    // The PNG keeps its layer's number, 1, although it is the sole image written.
    EXPECT_EQ(Listing(m_dir.path()),
              (std::vector<std::string>{"one.bin", "one.gltf", "one_1.png"}));

    const ObjFile obj =
        ReadObj(ReadBytes(Export(fixtures::SampleModel(), QStringLiteral("one.obj"), 2)));
    EXPECT_EQ(obj.objects, std::vector<std::string>{"model 2"});
    // Vertex numbers start at 1 here too, as the vertices of the objects left out take up no
    // numbers.
    EXPECT_EQ(obj.faces.front().vertices.front(), 1);
}

}  // namespace
