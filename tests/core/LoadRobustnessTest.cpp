// The whole load pipeline on damaged files: cut data and changed bytes, each
// loaded through the document. Nothing may crash, leak or read outside a
// buffer (the sanitizer tier shows it), and the document stays consistent.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "doc/KavoDoc.h"
#include "lzs/LzsEncoder.h"
#include "platform/Message.h"
#include "support/ModelDataBuilder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class CountingHost : public IDocHost {
public:
    void BeginWaitCursor() override { ++waitCursor; }
    void EndWaitCursor() override { --waitCursor; }
    bool GetTempPath(std::string& path) override {
        path = fs::temp_directory_path().string();
        return true;
    }
    int waitCursor = 0;
};

// Several objects with every kind of polygon, an image with three palettes
// and a section that is no image. Numbers from a fixed generator keep the
// data from compressing below a third of its size.
fixtures::ModelData RichModel() {
    std::mt19937 random(7);
    auto byte = [&random] { return static_cast<uint8_t>(random()); };
    auto word = [&random] { return static_cast<int16_t>(random()); };
    constexpr int kVertices = 10;
    auto vertex = [&random] { return static_cast<int>(random() % kVertices); };

    fixtures::ModelData model;
    for (int i = 0; i < 3; ++i) {
        fixtures::ObjectData object;
        for (int v = 0; v < kVertices; ++v) object.vertices.push_back({word(), word(), word()});
        for (int t = 0; t < 3; ++t) {
            fixtures::TexturedTriangle triangle;
            for (auto& corner : triangle.corners) corner = {vertex(), byte(), byte()};
            triangle.palette = t;
            object.texturedTriangles.push_back(triangle);
        }
        for (int q = 0; q < 2; ++q) {
            fixtures::TexturedQuad quad;
            for (auto& corner : quad.corners) corner = {vertex(), byte(), byte()};
            quad.palette = 2 - q;
            object.texturedQuads.push_back(quad);
        }
        for (int t = 0; t < 4; ++t) {
            fixtures::ColoredTriangle triangle;
            for (auto& corner : triangle.corners) corner = {vertex(), byte(), byte(), byte()};
            object.coloredTriangles.push_back(triangle);
        }
        for (int q = 0; q < 3; ++q) {
            fixtures::ColoredQuad quad;
            for (auto& corner : quad.corners) corner = {vertex(), byte(), byte(), byte()};
            object.coloredQuads.push_back(quad);
        }
        model.objects.push_back(object);
    }

    fixtures::ImageData image;
    image.palettes.resize(3);
    for (auto& palette : image.palettes) {
        for (uint16_t& entry : palette) entry = static_cast<uint16_t>(random() & 0x7FFF);
    }
    image.widthField = 10;  // 40 texels
    image.height = 20;
    for (int i = 0; i < 2 * image.widthField * image.height; ++i) {
        image.indexBytes.push_back(byte());
    }
    Bytes other(64);
    for (unsigned char& b : other) b = byte();
    model.sections = {other, fixtures::BuildImageSection(image)};
    return model;
}

class LoadRobustnessTest : public ::testing::Test {
protected:
    LoadRobustnessTest() {
        char pattern[] = "/tmp/kavo-robust-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_previousSink = SetMessageSink([](const std::string&) {});
    }
    ~LoadRobustnessTest() override {
        SetMessageSink(m_previousSink);
        fs::remove_all(m_dir);
    }

    // Loads file through the document's open and checks what the view and
    // the dialogs rely on afterwards.
    void Load(const Bytes& file, const std::string& what) {
        SCOPED_TRACE(what);
        const std::string path = (m_dir / "case.LZS").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(file.data()), file.size());
        EXPECT_EQ(doc.OnOpenDocument(path), 1);
        EXPECT_EQ(host.waitCursor, 0);
        EXPECT_EQ(doc.m_pBuffer, nullptr);
        if (doc.m_bModelLoaded) {
            ASSERT_NE(doc.m_pModelSet, nullptr);
            ASSERT_GE(doc.m_pModelSet->nObjects, 1u);
        }
        if (doc.m_pModelSet) ExpectUsableSet(*doc.m_pModelSet);
    }

    // Reads the last byte of an array of count elements, so that the
    // sanitizer sees an array shorter than its count.
    template <typename T>
    static void TouchLast(const T* array, size_t count) {
        ASSERT_NE(array, nullptr);
        volatile unsigned char last = reinterpret_cast<const unsigned char*>(array + count)[-1];
        (void)last;
    }

    // Every array holds what its count says and the coloured corners fit
    // their room.
    static void ExpectUsableSet(const MODELSET& set) {
        TouchLast(set.pObjects, set.nObjects);
        for (uint32_t i = 0; i < set.nObjects; ++i) {
            const MODELOBJECT& o = set.pObjects[i];
            ASSERT_GE(o.nVertices, 0);
            ASSERT_GE(o.nColorTris, 0);
            ASSERT_GE(o.nColorQuads, 0);
            ASSERT_GE(o.nTexTris, 0);
            ASSERT_GE(o.nTexQuads, 0);
            ASSERT_LE(3 * o.nColorTris + 4 * o.nColorQuads, kMaxColorCorners);
            TouchLast(o.pColors, kMaxColorCorners);
            TouchLast(o.pColorIndices, kMaxColorCorners);
            if (o.nVertices > 0) TouchLast(o.pVertices, o.nVertices);
            if (o.nTexTris > 0) {
                TouchLast(o.pTriIndices, 3 * o.nTexTris);
                TouchLast(o.pTriTexCoords, 3 * o.nTexTris);
                TouchLast(o.pTriPalettes, o.nTexTris);
            }
            if (o.nTexQuads > 0) {
                TouchLast(o.pQuadIndices, 4 * o.nTexQuads);
                TouchLast(o.pQuadTexCoords, 4 * o.nTexQuads);
                TouchLast(o.pQuadPalettes, o.nTexQuads);
            }
        }
        if (set.pTexels) {
            ASSERT_EQ(set.nLayerTexels, set.nTexWidth * set.nTexHeight);
            ASSERT_GE(set.nTexLayers, 1);
            ASSERT_LE(set.nTexLayers, 16);
            TouchLast(set.pTexels, size_t(set.nTexLayers) * set.nLayerTexels * 4);
        }
    }

    CountingHost host;
    CKavoDoc doc{host};

private:
    fs::path m_dir;
    MessageSink m_previousSink;
};

Bytes LzsFileOf(const Bytes& data) { return MakeLzsFile(data.data(), data.size()); }

TEST_F(LoadRobustnessTest, ValidModelLoads) {
    Load(LzsFileOf(fixtures::BuildModelData(RichModel())), "whole");
    ASSERT_EQ(doc.m_bModelLoaded, 1);
    EXPECT_EQ(doc.m_pModelSet->nObjects, 3u);
    EXPECT_EQ(doc.m_pModelSet->nTexLayers, 3);
}

TEST_F(LoadRobustnessTest, DataCutAtEveryLength) {
    const Bytes data = fixtures::BuildModelData(RichModel());
    for (size_t length = 0; length <= data.size(); ++length) {
        Load(LzsFileOf(Bytes(data.begin(), data.begin() + length)),
             "cut at " + std::to_string(length));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(doc.m_bModelLoaded, 1);  // the last cut is the whole data
}

// The stream ends early, behind a header that still fits the length.
TEST_F(LoadRobustnessTest, StreamCutAtEveryLength) {
    const Bytes file = LzsFileOf(fixtures::BuildModelData(RichModel()));
    for (size_t length = 0; length <= file.size(); ++length) {
        Bytes cut(file.begin(), file.begin() + length);
        if (length >= 4) {
            for (int i = 0; i < 4; ++i)
                cut[i] = static_cast<unsigned char>((length - 4) >> (8 * i));
        }
        Load(cut, "stream cut at " + std::to_string(length));
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(doc.m_bModelLoaded, 1);  // the last cut is the whole file
}

// Up to four bytes changed at random positions, with a fixed seed.
Bytes Changed(Bytes bytes, std::mt19937& random) {
    const int changes = 1 + random() % 4;
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        bytes[random() % bytes.size()] = static_cast<unsigned char>(random());
    }
    return bytes;
}

TEST_F(LoadRobustnessTest, ChangedBytesOfTheData) {
    const Bytes data = fixtures::BuildModelData(RichModel());
    std::mt19937 random(2026);
    for (int i = 0; i < 2000; ++i) {
        Load(LzsFileOf(Changed(data, random)), "data case " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

TEST_F(LoadRobustnessTest, ChangedBytesOfTheFile) {
    const Bytes file = LzsFileOf(fixtures::BuildModelData(RichModel()));
    std::mt19937 random(1218);
    for (int i = 0; i < 2000; ++i) {
        Load(Changed(file, random), "file case " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
