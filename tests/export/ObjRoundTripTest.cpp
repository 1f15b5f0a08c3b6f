// OBJ exports of every set and setting, read back with a small OBJ and MTL
// reader and compared with what the view draws of the parsed set.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "ExportFixtures.h"
#include "export/ModelExport.h"
#include "support/ParsedModel.h"

namespace {

using namespace exportfx;

// Makes one OBJ export per case in a folder of its own and keeps the parsed set beside it for
// comparison.
class ObjRoundTripTest : public ::testing::TestWithParam<SetCase> {
protected:
    // The expected drawing comes from the same parsed set and the same settings as the export. If
    // an ASSERT fails here, GoogleTest does not run the test body.
    void SetUp() override {
        m_parsed =
            std::make_unique<fixtures::ParsedModel>(fixtures::BuildModelData(GetParam().build()));
        ASSERT_NE(m_parsed->set, nullptr);
        const ExportSettings settings{GetParam().flatShading, GetParam().linearFilter};
        QString error;
        ASSERT_TRUE(ExportModelSet(Set(), settings, ExportFormat::Obj,
                                   m_dir.filePath(QStringLiteral("export.obj")), GetParam().model,
                                   &error))
            << error.toStdString();
        m_obj = ReadObj(ReadBytes(m_dir.filePath(QStringLiteral("export.obj"))));
        m_expected = ExpectedDrawing(Set(), GetParam().flatShading, GetParam().model);
    }

    const MODELSET& Set() const { return *m_parsed->set; }

    QTemporaryDir m_dir;
    std::unique_ptr<fixtures::ParsedModel> m_parsed;
    ObjFile m_obj;
    Drawing m_expected;
};

TEST_P(ObjRoundTripTest, PolygonsAreThoseTheViewDraws) {
    // OBJ measures v from the bottom of the image upward, so the expected coordinates are turned
    // round first. The polygons are not split, since an OBJ face can have more than three corners.
    EXPECT_TRUE(SameDrawing(ObjDrawing(m_obj), WithUpwardV(m_expected)));
}

// Vertex colours reach an importer only when every vertex of a mesh has one.
TEST_P(ObjRoundTripTest, EveryVertexHasAColour) {
    for (size_t i = 0; i < m_obj.vertices.size(); ++i) {
        // Six numbers are the position and the colour: x, y, z, r, g, b. OBJ counts from 1, so the
        // message gives the number that a face would use.
        EXPECT_EQ(m_obj.vertices[i].size(), 6u) << "v " << i + 1;
    }
    for (size_t i = 0; i < m_obj.texCoords.size(); ++i) {
        EXPECT_EQ(m_obj.texCoords[i].size(), 2u) << "vt " << i + 1;
    }
}

TEST_P(ObjRoundTripTest, MaterialsNameTheLayerImagesBesideIt) {
    const std::vector<std::string> materials = MaterialsOf(m_expected);
    std::vector<std::string> files{"export.obj"};
    // With nothing drawn there must be no material file and no mtllib line naming one.
    if (materials.empty()) {
        EXPECT_EQ(m_obj.mtllibs, std::vector<std::string>{});
        EXPECT_EQ(Listing(m_dir.path()), files);
        return;
    }
    EXPECT_EQ(m_obj.mtllibs, std::vector<std::string>{"export.mtl"});
    files.push_back("export.mtl");
    const MtlFile mtl = ReadMtl(ReadBytes(m_dir.filePath(QStringLiteral("export.mtl"))));
    std::vector<std::string> names;
    for (const auto& material : mtl) names.push_back(material.first);
    EXPECT_EQ(names, materials);

    for (const auto& material : mtl) {
        SCOPED_TRACE(material.first);
        const std::map<std::string, std::string>& lines = material.second;
        // A missing key makes at() throw, which GoogleTest reports as a failure of this test.
        EXPECT_EQ(lines.at("Kd"), "1 1 1");
        const int layer = LayerOfMaterial(material.first).value_or(-99);
        // The material for plain colours has no image, so it adds no file to the expected list.
        if (layer == kColours) {
            EXPECT_EQ(lines.count("map_Kd"), 0u);
            continue;
        }
        const std::string image = "export_" + std::to_string(layer) + ".png";
        files.push_back(image);
        EXPECT_EQ(lines.at("map_Kd"), image);
        // The same PNG serves twice, for the colour and, through its alpha channel, for the
        // transparency.
        EXPECT_EQ(lines.at("map_d"), image);
        int width = 0, height = 0;
        const std::vector<unsigned char> rgba =
            PngRgba(ReadBytes(m_dir.filePath(QString::fromStdString(image))), &width, &height);
        EXPECT_EQ(width, Set().nTexWidth);
        EXPECT_EQ(height, Set().nTexHeight);
        EXPECT_TRUE(rgba == LayerBytes(Set(), layer)) << "the pixels differ from the layer's";
    }
    std::sort(files.begin(), files.end());
    // The full listing is compared, so an image that no material uses also fails.
    EXPECT_EQ(Listing(m_dir.path()), files);
}

INSTANTIATE_TEST_SUITE_P(Sets, ObjRoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<SetCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
