// kavo-tool render and thumbnail as a user runs them: the PNG they write,
// what it shows, and their exit status.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "lzs/LzsEncoder.h"
#include "support/ModelDataBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// A square of 2 x 2 units facing the eye, in one colour.
ObjectData Square(uint8_t r, uint8_t g, uint8_t b) {
    ObjectData object;
    object.vertices = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
    // File order: the first two corners of the drawing order swapped.
    object.coloredQuads = {{{{{1, r, g, b}, {0, r, g, b}, {2, r, g, b}, {3, r, g, b}}}}};
    return object;
}

// A red square, then a green one.
ModelData TwoSquares() {
    ModelData model;
    model.objects = {Square(255, 0, 0), Square(0, 255, 0)};
    return model;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

QColor PixelOf(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

class RenderToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("kavo_render_cli_") + test->test_suite_name() + "_" + test->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_dir = fs::temp_directory_path() / name;
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const std::vector<unsigned char> data = BuildModelData(TwoSquares());
        const std::vector<unsigned char> file = MakeLzsFile(data.data(), data.size());
        std::ofstream(Path("SQUARES.LZS"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        std::ofstream(Path("TEXT.LZS")) << "not a model file";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // FILE and OUT in an argument list stand for the squares and out.png.
    std::string Substitute(const std::string& arg) const {
        return arg == "FILE" ? Path("SQUARES.LZS") : arg == "OUT" ? Path("out.png") : arg;
    }

    // Runs render on the squares at 320x320 with extra arguments (a later
    // --size wins); the picture it wrote.
    QImage Render(const std::vector<std::string>& extra, const std::string& out = "out.png") {
        std::vector<std::string> args = {"render", Path("SQUARES.LZS"), "-o", Path(out), "--size",
                                         "320x320"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult result = RunTool(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return QImage(QString::fromStdString(Path(out)));
    }

    fs::path m_dir;
};

}  // namespace

TEST_F(RenderToolTest, WritesAPngOfTheRequestedSize) {
    const QImage image = Render({"--size", "200x150"});
    EXPECT_EQ(image.size(), QSize(200, 150));
    const std::vector<unsigned char> bytes = ReadBytes(Path("out.png"));
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
}

TEST_F(RenderToolTest, DefaultIsTheWireframeOfTheFirstModelAt320x240) {
    const ProcessResult result = RunTool({"render", Path("SQUARES.LZS"), "-o", Path("out.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    const QImage image(QString::fromStdString(Path("out.png")));
    EXPECT_EQ(image.size(), QSize(320, 240));
    EXPECT_EQ(PixelOf(image, 160, 120), QColor(128, 128, 128));
    EXPECT_EQ(PixelOf(image, 5, 5), QColor(128, 128, 128));
}

TEST_F(RenderToolTest, SameArgumentsGiveTheSameBytes) {
    const std::vector<std::string> args = {"--shaded", "--drag", "160,160,200,190", "--zoom",
                                           "0,100,0,60"};
    Render(args, "a.png");
    Render(args, "b.png");
    EXPECT_EQ(ReadBytes(Path("a.png")), ReadBytes(Path("b.png")));
}

TEST_F(RenderToolTest, ShadedWithBackgroundAndModel) {
    const QImage first = Render({"--shaded", "--background", "336699"});
    EXPECT_EQ(PixelOf(first, 5, 5), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(PixelOf(first, 160, 160), QColor(255, 0, 0));

    const QImage second = Render({"--shaded", "--model", "1"});
    EXPECT_EQ(PixelOf(second, 5, 5), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(second, 160, 160), QColor(0, 255, 0));
}

TEST_F(RenderToolTest, ModelBeyondTheLastIsAUsageError) {
    const ProcessResult result =
        RunTool({"render", Path("SQUARES.LZS"), "-o", Path("out.png"), "--model", "2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("kavo-tool: no model 2: SQUARES.LZS has 2 objects\n", 0), 0u)
        << result.err;
    EXPECT_FALSE(fs::exists(Path("out.png")));
}

TEST_F(RenderToolTest, WireframeIgnoresTheBackground) {
    EXPECT_EQ(PixelOf(Render({"--background", "336699"}), 5, 5), QColor(128, 128, 128));
}

// The square covers x from about 83 to 237 at the start; a pan moves it, a
// zoom brings it nearer, a drag turns it.
TEST_F(RenderToolTest, PointerDragsMoveTheModel) {
    const QImage front = Render({"--shaded"});
    EXPECT_EQ(PixelOf(front, 88, 160), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(front, 243, 160), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(front, 70, 160), QColor(0, 0, 0));

    const QImage panned = Render({"--shaded", "--pan", "0,0,30,0"});  // 0.15 units right
    EXPECT_EQ(PixelOf(panned, 88, 160), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(panned, 243, 160), QColor(255, 0, 0));

    const QImage zoomed = Render({"--shaded", "--zoom", "0,200,0,0"});  // 1 unit nearer
    EXPECT_EQ(PixelOf(zoomed, 70, 160), QColor(255, 0, 0));

    const QImage turned = Render({"--shaded", "--drag", "160,160,260,160"});  // about y
    EXPECT_EQ(PixelOf(turned, 160, 160), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(turned, 95, 160), QColor(0, 0, 0));
}

TEST_F(RenderToolTest, FileThatDoesNotLoadDrawsTheCube) {
    const ProcessResult result =
        RunTool({"render", Path("TEXT.LZS"), "-o", Path("cube.png"), "--shaded"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "LZSファイルではありません\n");
    const QImage image(QString::fromStdString(Path("cube.png")));
    ASSERT_EQ(image.size(), QSize(320, 240));
    // The front face's middle blends magenta, red, white and yellow.
    const QColor middle = PixelOf(image, 160, 120);
    EXPECT_EQ(middle.red(), 255);
    EXPECT_NEAR(middle.green(), 128, 12);
    EXPECT_NEAR(middle.blue(), 128, 12);
    EXPECT_EQ(PixelOf(image, 5, 5), QColor(0, 0, 0));
}

TEST_F(RenderToolTest, MissingFileDrawsTheCube) {
    const ProcessResult result = RunTool({"render", Path("NONE.LZS"), "-o", Path("cube.png")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("NONE.LZS"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::exists(Path("cube.png")));
}

TEST_F(RenderToolTest, UnwritableOutputFails) {
    const ProcessResult result =
        RunTool({"render", Path("SQUARES.LZS"), "-o", Path("no/such/dir/out.png")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kavo-tool: cannot write"), std::string::npos) << result.err;
}

class RenderUsageTest : public RenderToolTest,
                        public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(RenderUsageTest, ExitsWithUsage) {
    std::vector<std::string> args = {"render"};
    for (const std::string& arg : GetParam()) args.push_back(Substitute(arg));
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("usage: kavo-tool render FILE -o OUT.png", 0), 0u) << result.err;
    EXPECT_FALSE(fs::exists(Path("out.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RenderUsageTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"FILE"},
                      std::vector<std::string>{"-o", "OUT"}, std::vector<std::string>{"FILE", "-o"},
                      std::vector<std::string>{"FILE", "FILE", "-o", "OUT"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--size", "0x100"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--size", "100"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--size", "5000x100"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--model", "-1"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--model", "x"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--background", "12345"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--background", "12345G"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--drag", "1,2,3"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--pan", "1,2,3,4,5"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--zoom"},
                      std::vector<std::string>{"FILE", "-o", "OUT", "--wire"}));

TEST_F(RenderToolTest, ThumbnailIsAShadedTurnedSquarePicture) {
    ProcessResult result = RunTool({"thumbnail", Path("SQUARES.LZS"), Path("thumb.png")});
    EXPECT_EQ(result.status, 0) << result.err;
    const QImage thumb(QString::fromStdString(Path("thumb.png")));
    EXPECT_EQ(thumb.size(), QSize(256, 256));
    EXPECT_EQ(PixelOf(thumb, 2, 2), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(thumb, 128, 128), QColor(255, 0, 0));

    result = RunTool(
        {"render", Path("SQUARES.LZS"), "-o", Path("front.png"), "--shaded", "--size", "256x256"});
    EXPECT_NE(QImage(QString::fromStdString(Path("front.png"))), thumb);

    result = RunTool({"thumbnail", "-s", "64", Path("SQUARES.LZS"), Path("small.png")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(QImage(QString::fromStdString(Path("small.png"))).size(), QSize(64, 64));
}

TEST_F(RenderToolTest, ThumbnailOfAFileThatDoesNotLoad) {
    const ProcessResult result = RunTool({"thumbnail", Path("TEXT.LZS"), Path("thumb.png")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "LZSファイルではありません\n");
}

class ThumbnailUsageTest : public RenderToolTest,
                           public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(ThumbnailUsageTest, ExitsWithUsage) {
    std::vector<std::string> args = {"thumbnail"};
    for (const std::string& arg : GetParam()) args.push_back(Substitute(arg));
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(fs::exists(Path("out.png")));
    EXPECT_EQ(result.err.rfind("usage: kavo-tool thumbnail [-s SIZE] FILE OUT.png", 0), 0u)
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(Arguments, ThumbnailUsageTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"FILE"},
                                           std::vector<std::string>{"-s", "64", "FILE"},
                                           std::vector<std::string>{"-s", "0", "FILE", "OUT"},
                                           std::vector<std::string>{"-s", "big", "FILE", "OUT"},
                                           std::vector<std::string>{"FILE", "OUT", "extra"}));
