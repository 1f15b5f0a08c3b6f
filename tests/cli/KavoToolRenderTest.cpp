// kavo-tool render and thumbnail as a user runs them: the PNG they write,
// what it shows, and their exit status.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "ToolProcess.h"
#include "support/ModelDataBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// A square of 2 x 2 units facing the eye, in one colour.
ObjectData Square(uint8_t r, uint8_t g, uint8_t b) {
    // Vertices are whole numbers in steps of 0.01 unit, so -100 to 100 spans 2 units. The square
    // lies in the plane z = 0 around the origin, which puts the picture's middle on it. Swapping
    // the first two corners on loading turns 1, 0, 2, 3 into 0, 1, 2, 3, which goes round the
    // outline without crossing it.
    ObjectData object;
    object.vertices = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
    // File order: the first two corners of the drawing order swapped.
    object.coloredQuads = {{{{{1, r, g, b}, {0, r, g, b}, {2, r, g, b}, {3, r, g, b}}}}};
    return object;
}

// A red square, then a green one.
ModelData TwoSquares() {
    ModelData model;
    // Both squares lie in the same place, so the colour at the middle tells which model was drawn:
    // red for 0, green for 1.
    model.objects = {Square(255, 0, 0), Square(0, 255, 0)};
    return model;
}

// QColor built from a QRgb ignores the alpha, so these comparisons are about colour alone. x and y
// must lie inside the picture.
QColor PixelOf(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// Compared whole with standard error, so a change to the tool's usage text has to be made here
// too, and in the constant of the same name in KavoToolTest.cpp.
const std::string kRenderUsage =
    "usage: kavo-tool render FILE -o OUT.png [--model N] [--shaded] [--size WxH] "
    "[--background RRGGBB] [--flat] [--linear] [--drag X0,Y0,X1,Y1]... [--pan X0,Y0,X1,Y1]... "
    "[--zoom X0,Y0,X1,Y1]...\n";

class RenderToolTest : public ToolTest {
protected:
    // The base set-up has to run first: the folder behind Path and WriteModel belongs to ToolTest.
    void SetUp() override {
        ToolTest::SetUp();
        WriteModel("SQUARES.LZS", TwoSquares());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test starts the tool.
        std::ofstream(Path("TEXT.LZS")) << "not a model file";
    }

    // FILE and OUT in an argument list stand for the squares and out.png.
    std::string Substitute(const std::string& arg) const {
        // The usage cases are plain data shared by the suites and cannot know the test's folder,
        // so the real paths go in here. An argument has to match whole: "FILE" is replaced,
        // "FILE2" would stay.
        return arg == "FILE" ? Path("SQUARES.LZS") : arg == "OUT" ? Path("out.png") : arg;
    }

    // Runs render on the squares at 320x320 with extra arguments (a later
    // --size wins); the picture it wrote.
    QImage Render(const std::vector<std::string>& extra, const std::string& out = "out.png") {
        std::vector<std::string> args = {"render", Path("SQUARES.LZS"), "-o", Path(out), "--size",
                                         "320x320"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult result = RunTool(args);
        // EXPECT, not ASSERT: the ASSERT macros return without a value, which this function cannot
        // do. After a failed run it still goes on, and a picture that cannot be read comes back as
        // a null QImage of size 0x0.
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        return QImage(QString::fromStdString(Path(out)));
    }
};

}  // namespace

TEST_F(RenderToolTest, WritesAPngOfTheRequestedSize) {
    // The helper has already passed 320x320, so this also shows that the second --size replaces
    // the first.
    const QImage image = Render({"--size", "200x150"});
    EXPECT_EQ(image.size(), QSize(200, 150));
    const std::vector<unsigned char> bytes = ReadBytes(Path("out.png"));
    // Stops here on a shorter file, since begin() + 8 below would run past its end.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
}

TEST_F(RenderToolTest, DefaultIsTheWireframeOfTheFirstModelAt320x240) {
    // Calls the tool directly because the Render helper would add a --size and hide the default.
    const ProcessResult result = RunTool({"render", Path("SQUARES.LZS"), "-o", Path("out.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    const QImage image(QString::fromStdString(Path("out.png")));
    EXPECT_EQ(image.size(), QSize(320, 240));
    // The middle lies inside the square, yet shows the same grey as the corner: edges are drawn
    // and the face is not filled.
    EXPECT_EQ(PixelOf(image, 160, 120), QColor(128, 128, 128));
    EXPECT_EQ(PixelOf(image, 5, 5), QColor(128, 128, 128));
}

TEST_F(RenderToolTest, SameArgumentsGiveTheSameBytes) {
    const std::vector<std::string> args = {"--shaded", "--drag", "160,160,200,190", "--zoom",
                                           "0,100,0,60"};
    // Different output names keep the second run from overwriting the first. Comparing bytes, not
    // pixels, also rules out anything in the PNG that changes from run to run, such as a time of
    // writing.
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
    // Models count from 0, so with two objects the valid numbers are 0 and 1, and 2 is the first
    // one refused. This gives status 2, while info reports the same mistake with status 1.
    const ProcessResult result =
        RunTool({"render", Path("SQUARES.LZS"), "-o", Path("out.png"), "--model", "2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "kavo-tool: --model 2: " + Path("SQUARES.LZS") + " has 2 objects\n" + kRenderUsage);
    EXPECT_FALSE(fs::exists(Path("out.png")));
}

TEST_F(RenderToolTest, WireframeIgnoresTheBackground) {
    // Render expects status 0 and an empty standard error, so the option is accepted here and
    // merely has no effect.
    EXPECT_EQ(PixelOf(Render({"--background", "336699"}), 5, 5), QColor(128, 128, 128));
}

// The square covers x from about 83 to 237 at the start; a pan moves it, a
// zoom brings it nearer, a drag turns it.
TEST_F(RenderToolTest, PointerDragsMoveTheModel) {
    const QImage front = Render({"--shaded"});
    EXPECT_EQ(PixelOf(front, 88, 160), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(front, 243, 160), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(front, 70, 160), QColor(0, 0, 0));

    // 30 pixels make 0.15 units, or 0.005 a pixel. The square's 2 units cover about 154 pixels, 77
    // a unit, so it moves about 12 pixels, to roughly 95 to 249: x = 88 is uncovered and x = 243
    // covered.
    const QImage panned = Render({"--shaded", "--pan", "0,0,30,0"});  // 0.15 units right
    EXPECT_EQ(PixelOf(panned, 88, 160), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(panned, 243, 160), QColor(255, 0, 0));

    // An upward drag of 200 pixels. Column 70 was 13 pixels outside the left edge and is reached
    // because the nearer square looks larger.
    const QImage zoomed = Render({"--shaded", "--zoom", "0,200,0,0"});  // 1 unit nearer
    EXPECT_EQ(PixelOf(zoomed, 70, 160), QColor(255, 0, 0));

    // The middle lies on the axis of the turn and stays red. Column 95 was inside the left edge at
    // 83; it turns black because the square looks narrower when seen at an angle.
    const QImage turned = Render({"--shaded", "--drag", "160,160,260,160"});  // about y
    EXPECT_EQ(PixelOf(turned, 160, 160), QColor(255, 0, 0));
    EXPECT_EQ(PixelOf(turned, 95, 160), QColor(0, 0, 0));
}

TEST_F(RenderToolTest, FileThatDoesNotLoadDrawsTheCube) {
    const ProcessResult result =
        RunTool({"render", Path("TEXT.LZS"), "-o", Path("cube.png"), "--shaded"});
    // The status reports the failed load although the picture is written, so a script cannot judge
    // by the file alone.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "LZSファイルではありません\n");
    const QImage image(QString::fromStdString(Path("cube.png")));
    ASSERT_EQ(image.size(), QSize(320, 240));
    // The front face's middle blends magenta, red, white and yellow.
    const QColor middle = PixelOf(image, 160, 120);
    EXPECT_EQ(middle.red(), 255);
    // The mean of the four corner colours has green (0 + 0 + 255 + 255) / 4 = 127.5, and blue the
    // same; red is 255 in all four. The margin of 12 leaves room for how the renderer blends.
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

struct UsageCase {
    std::vector<std::string> args;  // FILE and OUT stand for the squares and out.png
    std::string reason;             // the line before the usage line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// UsageCase. A failing case is then shown by its reason instead of its raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.reason; }

class RenderUsageTest : public RenderToolTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(RenderUsageTest, SaysWhatIsWrongAndExitsWithUsage) {
    std::vector<std::string> args = {"render"};
    for (const std::string& arg : GetParam().args) args.push_back(Substitute(arg));
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "kavo-tool: " + GetParam().reason + "\n" + kRenderUsage);
    EXPECT_FALSE(fs::exists(Path("out.png")));
}

// These limits are -2^30 and 2^30 - 1. Two numbers within them differ by at most 2147483647, which
// still fits a 32-bit int.
const std::string kNotADrag = ": not X0,Y0,X1,Y1, four numbers from -1073741824 to 1073741823";

// Sizes fail in two ways: 0x100 reads as width 0 and height 100 and breaks the range, while 100
// and -5x5 do not have the form WxH at all. For --zoom, 1073741824 is one past the largest number
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RenderUsageTest,
    ::testing::Values(
        UsageCase{{}, "missing FILE"}, UsageCase{{"FILE"}, "missing -o OUT.png"},
        UsageCase{{"-o", "OUT"}, "missing FILE"}, UsageCase{{"FILE", "-o"}, "-o: missing OUT.png"},
        UsageCase{{"FILE", "SECOND", "-o", "OUT"}, "extra argument SECOND"},
        UsageCase{{"FILE", "-o", "OUT", "--size", "0x100"},
                  "--size 0x100: width and height must be 1 to 4096"},
        UsageCase{{"FILE", "-o", "OUT", "--size", "100000x100000"},
                  "--size 100000x100000: width and height must be 1 to 4096"},
        UsageCase{{"FILE", "-o", "OUT", "--size", "5000x100"},
                  "--size 5000x100: width and height must be 1 to 4096"},
        UsageCase{{"FILE", "-o", "OUT", "--size", "100"}, "--size 100: not WxH, as in 640x480"},
        UsageCase{{"FILE", "-o", "OUT", "--size", "-5x5"}, "--size -5x5: not WxH, as in 640x480"},
        UsageCase{{"FILE", "-o", "OUT", "--model", "-1"},
                  "--model -1: not a number from 0 to 2147483647"},
        UsageCase{{"FILE", "-o", "OUT", "--model", "x"},
                  "--model x: not a number from 0 to 2147483647"},
        UsageCase{{"FILE", "-o", "OUT", "--background", "12345"},
                  "--background 12345: not RRGGBB, six hexadecimal digits"},
        UsageCase{{"FILE", "-o", "OUT", "--background", "12345G"},
                  "--background 12345G: not RRGGBB, six hexadecimal digits"},
        UsageCase{{"FILE", "-o", "OUT", "--drag", "1,2,3"}, "--drag 1,2,3" + kNotADrag},
        UsageCase{{"FILE", "-o", "OUT", "--pan", "1,2,3,4,5"}, "--pan 1,2,3,4,5" + kNotADrag},
        UsageCase{{"FILE", "-o", "OUT", "--zoom", "0,0,0,1073741824"},
                  "--zoom 0,0,0,1073741824" + kNotADrag},
        UsageCase{{"FILE", "-o", "OUT", "--zoom"}, "--zoom: missing X0,Y0,X1,Y1"},
        UsageCase{{"FILE", "-o", "OUT", "--wire"}, "--wire: unknown option"}));
TEST_F(RenderToolTest, ThumbnailIsAShadedTurnedSquarePicture) {
    ProcessResult result = RunTool({"thumbnail", Path("SQUARES.LZS"), Path("thumb.png")});
    EXPECT_EQ(result.status, 0) << result.err;
    const QImage thumb(QString::fromStdString(Path("thumb.png")));
    EXPECT_EQ(thumb.size(), QSize(256, 256));
    EXPECT_EQ(PixelOf(thumb, 2, 2), QColor(0, 0, 0));
    EXPECT_EQ(PixelOf(thumb, 128, 128), QColor(255, 0, 0));

    // Same model, shading and size as the thumbnail, so a difference between the pictures comes
    // from the view: the thumbnail is turned, this one is seen from the front.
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

// A suite of its own, because a TEST_P body runs for the cases of its suite: sharing
// RenderUsageTest would send render's arguments to thumbnail.
class ThumbnailUsageTest : public RenderToolTest,
                           public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ThumbnailUsageTest, SaysWhatIsWrongAndExitsWithUsage) {
    std::vector<std::string> args = {"thumbnail"};
    for (const std::string& arg : GetParam().args) args.push_back(Substitute(arg));
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(fs::exists(Path("out.png")));
    EXPECT_EQ(result.err, "kavo-tool: " + GetParam().reason +
                              "\nusage: kavo-tool thumbnail [-s SIZE] FILE OUT.png\n");
}

// In "-s 64 FILE" the 64 belongs to -s, so FILE is the first name and OUT.png is the one missing.
// 0 and 4097 lie just outside the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ThumbnailUsageTest,
    ::testing::Values(
        UsageCase{{}, "missing FILE"}, UsageCase{{"FILE"}, "missing OUT.png"},
        UsageCase{{"-s", "64", "FILE"}, "missing OUT.png"},
        UsageCase{{"-s", "0", "FILE", "OUT"}, "-s 0: not a number from 1 to 4096"},
        UsageCase{{"-s", "4097", "FILE", "OUT"}, "-s 4097: not a number from 1 to 4096"},
        UsageCase{{"-s", "big", "FILE", "OUT"}, "-s big: not a number from 1 to 4096"},
        UsageCase{{"FILE", "OUT", "-s"}, "-s: missing SIZE"},
        UsageCase{{"FILE", "OUT", "extra"}, "extra argument extra"}));
