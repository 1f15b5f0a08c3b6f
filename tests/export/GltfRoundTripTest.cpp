// glTF exports of every set and setting, in both forms, read back with
// TinyGLTF and compared with what the view draws of the parsed set.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <memory>
#include <tuple>

#include "ExportFixtures.h"
#include "export/ModelExport.h"
#include "support/ParsedModel.h"

namespace {

using namespace exportfx;

// Sampler codes that glTF takes over from OpenGL. The loaded samplers hold them as plain integers.
constexpr int kNearest = 9728;
constexpr int kLinear = 9729;
constexpr int kRepeat = 10497;

// Runs each test once for every pair of set and form. Every run makes its own export in its own
// temporary folder, so no test sees another's files.
class GltfRoundTripTest : public ::testing::TestWithParam<std::tuple<SetCase, ExportFormat>> {
protected:
    // The order matters: the set is parsed first, then exported, then the export is loaded and the
    // expected drawing made from the same parsed set. A failed ASSERT here makes GoogleTest skip
    // the test body, so the tests can use the set and the loaded model without checking them
    // again.
    void SetUp() override {
        m_parsed =
            std::make_unique<fixtures::ParsedModel>(fixtures::BuildModelData(Case().build()));
        ASSERT_NE(m_parsed->set, nullptr);
        m_path =
            m_dir.filePath(Binary() ? QStringLiteral("export.glb") : QStringLiteral("export.gltf"));
        const ExportSettings settings{Case().flatShading, Case().linearFilter};
        QString error;
        ASSERT_TRUE(
            ExportModelSet(Set(), settings, std::get<1>(GetParam()), m_path, Case().model, &error))
            << error.toStdString();
        // A successful export must leave the error string untouched, not only return true.
        EXPECT_EQ(error, QString());
        m_gltf = LoadGltf(m_path);
        m_expected = ExpectedDrawing(Set(), Case().flatShading, Case().model);
    }

    const SetCase& Case() const { return std::get<0>(GetParam()); }
    bool Binary() const { return std::get<1>(GetParam()) == ExportFormat::Glb; }
    const MODELSET& Set() const { return *m_parsed->set; }

    // Deleted with its contents when the fixture goes, which keeps the exported files there for
    // the tests that read them again from m_path.
    QTemporaryDir m_dir;
    std::unique_ptr<fixtures::ParsedModel> m_parsed;
    QString m_path;
    tinygltf::Model m_gltf;
    // Holds one entry per object, in the order of the glTF nodes. It is made with the same shading
    // and object choice as the export, otherwise the two could not match.
    Drawing m_expected;
};

// Only the expected side is split into triangles. The loaded model is compared in the form
// GltfDrawing gives.
TEST_P(GltfRoundTripTest, TrianglesAreThoseTheViewDraws) {
    EXPECT_TRUE(SameDrawing(GltfDrawing(m_gltf), AsTriangles(m_expected)));
}

// An object with nothing to draw still gets a node, but no mesh. With three objects of which the
// second is empty, there must be nodes 0, 1 and 2 in the scene and two meshes.
TEST_P(GltfRoundTripTest, EachObjectIsOneNamedNodeWithItsMesh) {
    ASSERT_EQ(m_gltf.scenes.size(), 1u);
    EXPECT_EQ(m_gltf.defaultScene, 0);
    // Has to stop the test on a mismatch, because the loop uses the node's index to look up
    // m_expected.
    ASSERT_EQ(m_gltf.nodes.size(), m_expected.size());
    std::vector<int> all;
    size_t meshes = 0;
    for (size_t i = 0; i < m_gltf.nodes.size(); ++i) {
        const tinygltf::Node& node = m_gltf.nodes[i];
        all.push_back(static_cast<int>(i));
        EXPECT_EQ(node.name, m_expected[i].name);
        // With no transform and no children, the vertex positions in the mesh are already the
        // final ones.
        EXPECT_TRUE(node.matrix.empty() && node.translation.empty() && node.rotation.empty() &&
                    node.scale.empty() && node.children.empty())
            << node.name;
        // TinyGLTF gives -1 as the mesh of a node that names none.
        if (m_expected[i].groups.empty()) {
            EXPECT_EQ(node.mesh, -1) << node.name;
            continue;
        }
        ++meshes;
        ASSERT_GE(node.mesh, 0) << node.name;
        EXPECT_EQ(m_gltf.meshes.at(node.mesh).name, node.name);
    }
    // The scene must list each node index once and in ascending order, so no object is missing
    // from it or placed twice.
    EXPECT_EQ(m_gltf.scenes[0].nodes, all);
    EXPECT_EQ(m_gltf.meshes.size(), meshes);
}

TEST_P(GltfRoundTripTest, MaterialsAreUnlitOnePerLayerDrawnWithTheLayersPixels) {
    std::vector<std::string> names;
    for (const tinygltf::Material& material : m_gltf.materials) names.push_back(material.name);
    // Compares order as well as names, so a material that is repeated, unused or out of turn fails
    // too.
    ASSERT_EQ(names, MaterialsOf(m_expected));
    // The extension may be declared only when there is a material to use it. It must not be listed
    // as required, so a loader without support for it can still open the file.
    EXPECT_EQ(m_gltf.extensionsUsed, names.empty()
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{"KHR_materials_unlit"});
    EXPECT_TRUE(m_gltf.extensionsRequired.empty());

    const int filter = Case().linearFilter ? kLinear : kNearest;
    for (const tinygltf::Material& material : m_gltf.materials) {
        SCOPED_TRACE(material.name);
        EXPECT_EQ(material.extensions.count("KHR_materials_unlit"), 1u);
        EXPECT_FALSE(material.doubleSided);
        EXPECT_EQ(material.pbrMetallicRoughness.baseColorFactor,
                  (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
        // glTF reads a missing metallicFactor as 1, so a 0 here shows that the exporter wrote it.
        EXPECT_EQ(material.pbrMetallicRoughness.metallicFactor, 0.0);
        // A name that holds no layer becomes -99 instead of throwing on the empty optional, and
        // the checks below go on with that number.
        const int layer = LayerOfMaterial(material.name).value_or(-99);
        const int textureIndex = material.pbrMetallicRoughness.baseColorTexture.index;
        // The material for plain colours has no texture, which TinyGLTF shows as index -1. The
        // texture checks below would fail on it, hence the continue.
        if (layer == kColours) {
            EXPECT_EQ(material.alphaMode, "OPAQUE");
            EXPECT_EQ(textureIndex, -1);
            continue;
        }
        // A mask either draws a texel or drops it, with no blending. At a cutoff of 0.5 an 8-bit
        // alpha of 127 (0.498) is dropped and 128 (0.502) is drawn.
        EXPECT_EQ(material.alphaMode, "MASK");
        EXPECT_EQ(material.alphaCutoff, 0.5);
        EXPECT_EQ(material.pbrMetallicRoughness.baseColorTexture.texCoord, 0);
        ASSERT_GE(textureIndex, 0);
        const tinygltf::Texture& texture = m_gltf.textures.at(textureIndex);
        const tinygltf::Image& image = m_gltf.images.at(texture.source);
        EXPECT_EQ(image.width, Set().nTexWidth);
        EXPECT_EQ(image.height, Set().nTexHeight);
        EXPECT_EQ(image.component, 4);
        EXPECT_EQ(image.bits, 8);
        // Compared inside EXPECT_TRUE so that a failure prints the sentence below and not two
        // whole images.
        EXPECT_TRUE(image.image == LayerBytes(Set(), layer))
            << "the pixels differ from the layer's";
        const tinygltf::Sampler& sampler = m_gltf.samplers.at(texture.sampler);
        // Both filters get the same code, so the smaller view uses no mipmaps.
        EXPECT_EQ(sampler.magFilter, filter);
        EXPECT_EQ(sampler.minFilter, filter);
        EXPECT_EQ(sampler.wrapS, kRepeat);
        EXPECT_EQ(sampler.wrapT, kRepeat);
    }
    EXPECT_EQ(m_gltf.textures.size(), m_gltf.images.size());
}

TEST_P(GltfRoundTripTest, SideFilesAreNamedAfterTheStem) {
    std::vector<std::string> files;
    if (Binary()) {
        files = {"export.glb"};
    } else {
        files = {"export.gltf"};
        if (!m_gltf.buffers.empty()) files.push_back("export.bin");
        for (const std::string& name : MaterialsOf(m_expected)) {
            // The layer number starts after the eighth character, so a name ending in "2" there
            // gives export_2.png. "colour" has to be skipped: it has no image, and substr(8)
            // throws on a name of six characters.
            if (name != "colour") files.push_back("export_" + name.substr(8) + ".png");
        }
        std::sort(files.begin(), files.end());
    }
    EXPECT_EQ(Listing(m_dir.path()), files);

    // Read as raw JSON because these checks are about which keys are written. A missing uri reads
    // as an empty string, which is what the binary form expects.
    const QJsonObject json = GltfJson(m_path);
    for (const QJsonValue& buffer : json[QStringLiteral("buffers")].toArray()) {
        EXPECT_EQ(buffer[QStringLiteral("uri")].toString(),
                  Binary() ? QString() : QStringLiteral("export.bin"));
    }
    const QJsonArray images = json[QStringLiteral("images")].toArray();
    for (const QJsonValue& material : json[QStringLiteral("materials")].toArray()) {
        const QJsonValue texture =
            material[QStringLiteral("pbrMetallicRoughness")][QStringLiteral("baseColorTexture")];
        if (texture.isUndefined()) continue;
        // Follows the indices from the material to its texture and from there to the image.
        const int source = json[QStringLiteral("textures")]
                               [texture[QStringLiteral("index")].toInt()][QStringLiteral("source")]
                                   .toInt();
        const QJsonObject image = images[source].toObject();
        const QString layer = material[QStringLiteral("name")].toString().mid(8);
        if (Binary()) {
            // QJsonObject returns its keys sorted, so the list is in alphabetical order. Comparing
            // the full list also rejects a stray uri beside the bufferView.
            EXPECT_EQ(image.keys(), (QStringList{"bufferView", "mimeType"}));
            EXPECT_EQ(image[QStringLiteral("mimeType")].toString(), QStringLiteral("image/png"));
        } else {
            EXPECT_EQ(image.keys(), (QStringList{"uri"}));
            EXPECT_EQ(image[QStringLiteral("uri")].toString(),
                      QStringLiteral("export_") + layer + QStringLiteral(".png"));
        }
    }
}

TEST_P(GltfRoundTripTest, JsonHasNoEmptyArraysAndTheContainerIsSound) {
    const QJsonObject json = GltfJson(m_path);
    EXPECT_EQ(EmptyArrays(json), std::vector<std::string>{});
    const bool hasBuffer = json.contains(QStringLiteral("buffers"));
    for (const QJsonValue& buffer : json[QStringLiteral("buffers")].toArray()) {
        EXPECT_GT(buffer[QStringLiteral("byteLength")].toInt(), 0);
    }
    if (!Binary()) return;
    const GlbChunks chunks = ReadGlb(ReadBytes(m_path));
    ASSERT_EQ(chunks.problem, "");
    const QByteArray trimmed = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // The JSON chunk is padded with spaces to a multiple of four. A text of 101 bytes gets (4 - 1)
    // % 4 = 3 spaces, and one of 100 bytes gets none, thanks to the outer % 4.
    EXPECT_EQ(chunks.json, trimmed + QByteArray((4 - trimmed.size() % 4) % 4, ' '));
    // The binary chunk must be there exactly when the JSON has a buffer, so a set with nothing to
    // store gives a file without one.
    EXPECT_EQ(chunks.bin.has_value(), hasBuffer);
    if (chunks.bin) {
        EXPECT_EQ(chunks.bin->size(),
                  json[QStringLiteral("buffers")][0][QStringLiteral("byteLength")].toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, GltfRoundTripTest,
    ::testing::Combine(::testing::ValuesIn(RoundTripCases()),
                       ::testing::Values(ExportFormat::Glb, ExportFormat::Gltf)),
    [](const ::testing::TestParamInfo<std::tuple<SetCase, ExportFormat>>& info) {
        // GoogleTest needs a unique name for each parameter. The suffix keeps the two forms of one
        // case apart.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == ExportFormat::Glb ? "Glb" : "Gltf");
    });

}  // namespace
