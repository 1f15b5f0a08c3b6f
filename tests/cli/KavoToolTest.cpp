// kavo-tool as a user runs it: standard output, standard error and exit
// status of each subcommand over LZS files made by our own builders.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "ToolProcess.h"
#include "lzs/LzsEncoder.h"
#include "support/ModelDataBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// The load pipeline's messages, each followed by a newline on standard error.
const std::string kNotLzs = "LZSファイルではありません\n";
// One failure that prints two lines. Tests compare the whole of standard error, so both lines and
// their order count.
const std::string kLzsException = "わーお！LZS例外処理だぁ\n危険です！\n";

// Adds nothing to ToolTest; it names the suite and is the base of the parameterised suites below.
class KavoToolTest : public ToolTest {};

// --- info

struct FiguresCase {
    // Becomes the end of the test's name, so it must be unique within the suite and hold letters,
    // digits and underscores alone.
    const char* name;
    // A function rather than a finished model, so the model is built when the test runs and not
    // while the cases are being registered.
    ModelData (*model)();
    std::vector<std::string> args;  // FILE stands for the model's file
    // The start of the expected output; what follows it is not compared by this suite.
    std::string figures;
};

class InfoFiguresTest : public KavoToolTest, public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(InfoFiguresTest, PrintsTheDataInformationFigures) {
    const FiguresCase& c = GetParam();
    // A copy, because the parameter is const and FILE has to be replaced by a path that exists
    // only once the test's folder does.
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
        if (arg == "FILE") arg = WriteModel("model.LZS", c.model());
    }
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Compares a prefix only, since info goes on with the layout after these figures. If the
    // output is shorter, substr returns what there is and the comparison fails in the ordinary
    // way.
    EXPECT_EQ(result.out.substr(0, c.figures.size()), c.figures);
}

// Polygon figures count coloured polygons only; textured ones decide the texture entry.
INSTANTIATE_TEST_SUITE_P(
    Models, InfoFiguresTest,
    ::testing::Values(FiguresCase{"WithTexture",
                                  SmallModel,
                                  {"info", "FILE"},
                                  "File name: model.LZS\nObject count: 1\nTotal polygon count: 2\n"
                                  "Current polygon count: 2 (model 0)\nTexture data: あり\n\n"},
                      FiguresCase{"FirstModel",
                                  ColoredModel,
                                  {"info", "FILE"},
                                  "File name: model.LZS\nObject count: 2\nTotal polygon count: 4\n"
                                  "Current polygon count: 3 (model 0)\nTexture data: なし\n\n"},
                      FiguresCase{"SecondModel",
                                  ColoredModel,
                                  {"info", "FILE", "--model", "1"},
                                  "File name: model.LZS\nObject count: 2\nTotal polygon count: 4\n"
                                  "Current polygon count: 1 (model 1)\nTexture data: なし\n\n"},
                      FiguresCase{"OptionFirst",
                                  ColoredModel,
                                  {"info", "--model", "1", "FILE"},
                                  "File name: model.LZS\nObject count: 2\nTotal polygon count: 4\n"
                                  "Current polygon count: 1 (model 1)\nTexture data: なし\n\n"},
                      FiguresCase{"LaterModelWins",
                                  ColoredModel,
                                  {"info", "--model", "0", "FILE", "--model", "1"},
                                  "File name: model.LZS\nObject count: 2\nTotal polygon count: 4\n"
                                  "Current polygon count: 1 (model 1)\nTexture data: なし\n\n"},
                      FiguresCase{"FileAfterTheOptionsEnd",
                                  ColoredModel,
                                  {"info", "--model", "1", "--", "FILE"},
                                  "File name: model.LZS\nObject count: 2\nTotal polygon count: 4\n"
                                  "Current polygon count: 1 (model 1)\nTexture data: なし\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KavoToolTest, InfoSummarisesTheLayout) {
    const ModelData model = SmallModel();
    const std::vector<unsigned char> data = BuildModelData(model);
    // Data and file are kept apart because the report gives both sizes: the container's from file,
    // the expanded one from data.
    const std::vector<unsigned char> file = LzsFile(data);
    const ProcessResult result = RunTool({"info", Write("small.LZS", file)});
    ASSERT_EQ(result.status, 0);
    // Positions come from the builder's helpers, so they follow a change of SmallModel; the counts
    // and the 124 bytes are literal and have to be changed by hand.
    const std::string object = "  object 0 (entry 0, offset 20) at " +
                               std::to_string(ObjectStart(model, 0)) +
                               ": 3 vertices, 1 textured triangles, 1 textured quads, "
                               "1 coloured triangles, 1 coloured quads; 124 bytes\n";
    // The container is a 4-byte header and its payload, hence size() - 4. The expanded size is set
    // against a limit of 3 times the file's length. The sections begin at 12: a 4-byte count, then
    // 4 bytes for each of the two offsets.
    const std::string expected = "Container: " + std::to_string(file.size()) + " bytes, payload " +
                                 std::to_string(file.size() - 4) + " bytes\n" +
                                 "Expanded size: " + std::to_string(data.size()) + " of " +
                                 std::to_string(3 * file.size()) + " bytes (3 x " +
                                 std::to_string(file.size()) + ")\n" +
                                 "Sections: 2\n"
                                 "  section 0 at 12: object table\n"
                                 "  section 1 at " +
                                 std::to_string(SectionZeroEnd(model)) +
                                 ": image, 2 palettes, 8 x 2 texels\n"
                                 "Object table at 12: 1 entries, 1 objects, 0 empty\n" +
                                 object +
                                 "Texture: 2 layers of 64 x 64 texels, image 8 x 2 texels\n"
                                 "Warnings: none\n";
    // Skips the figures block, which InfoFiguresTest checks. If "Container:" were missing, find
    // would give npos and substr would throw, which also fails the test.
    EXPECT_EQ(result.out.substr(result.out.find("Container:")), expected);
}

TEST_F(KavoToolTest, InfoWarnsOfVerticesAndPalettesOutOfRange) {
    ModelData model = SmallModel();
    ObjectData& object = model.objects[0];
    // With 3 vertices the valid numbers are 0 to 2, so 3 is the first one out of range. The swap
    // on loading touches the first two corners alone, so corner 3 keeps its number, while corner 0
    // in the next line is reported as 1.
    object.coloredQuads[0].corners[3].vertex = 3;       // stored as corner 3
    object.texturedTriangles[0].corners[0].vertex = 5;  // a: stored as corner 1
    object.texturedQuads[0].palette = 2;                // two layers only
    const ProcessResult result = RunTool({"info", WriteModel("bad.LZS", model)});
    // References out of range are warnings: the file loads, the status stays 0 and standard error
    // stays empty.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string warnings = result.out.substr(result.out.find("Warnings:"));
    EXPECT_EQ(warnings,
              "Warnings:\n"
              "  object 0 coloured quad 0 corner 3: vertex 3 out of range (3 vertices)\n"
              "  object 0 textured triangle 0 corner 1: vertex 5 out of range (3 vertices)\n"
              "  object 0 textured quad 0: palette 2 out of range (2 texture layers)\n");
}

TEST_F(KavoToolTest, InfoFollowsTheLayoutTheParserRefuses) {
    ModelData model = ColoredModel();
    // Each pair is an object number, with -1 for an empty entry, and a shift in bytes from the
    // offset it should have. Object 1 is thus named by entry 2, not entry 1, and lies 4 bytes too
    // far on.
    model.table = std::vector<TableEntry>{{0, 0}, {-1, 0}, {1, 4}};
    const ProcessResult result = RunTool({"info", WriteModel("moved.LZS", model)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Object Offset error!\n");
    // The parser refuses the set, so the figures that need a loaded model are left out, while the
    // layout below is still printed.
    EXPECT_EQ(result.out.find("File name:"), std::string::npos);
    const std::string second = std::to_string(ObjectStart(model, 1));
    // Offsets count from the start of the object table, which is at 8 here: a 4-byte count and one
    // 4-byte section offset. The offset is therefore the position less 8, plus the shift of 4.
    EXPECT_NE(result.out.find("  object 1 (entry 2, offset " +
                              std::to_string(ObjectStart(model, 1) - 8 + 4) + ") at " +
                              std::to_string(ObjectStart(model, 1) + 4) + ", expected at " +
                              second + "\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Object table at 8: 3 entries, 2 objects, 1 empty\n"),
              std::string::npos);
    // The same misplacement appears a second time among the warnings, there with the parser's own
    // message in brackets.
    EXPECT_NE(result.out.find("  object 1 at " + std::to_string(ObjectStart(model, 1) + 4) +
                              ", expected at " + second + " (Object Offset error!)\n"),
              std::string::npos)
        << result.out;
}

// A misplaced section 0 stops the parser at once; the sections are still listed.
TEST_F(KavoToolTest, InfoListsTheSectionsOfARefusedHeader) {
    ModelData model = SmallModel();
    // Two sections need 4 + 2 x 4 = 12 bytes before the first one, so an offset of 8 points into
    // the offset list itself.
    model.firstSectionOffset = 8;
    const ProcessResult result = RunTool({"info", WriteModel("header.LZS", model)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Offset error!\n");
    const std::string expected =
        "Sections: 2\n"
        "  section 0 at 8: object table\n"
        "  section 1 at " +
        std::to_string(SectionZeroEnd(model)) +
        ": image, 2 palettes, 8 x 2 texels\n"
        "Warnings:\n"
        "  section 0 at 8, expected at 12 (Offset error!)\n";
    // Compared to the very end of the output, so this also shows that no object table is followed:
    // the warnings come straight after the section list.
    EXPECT_EQ(result.out.substr(result.out.find("Sections:")), expected);
}

// Every cut of a valid file, and the file with every third byte of its data
// changed: the tool ends normally with 0 or 1, whatever the data. (A tool
// built with the sanitizers reports with 99 instead of its usual 1.)
TEST_F(KavoToolTest, InfoEndsNormallyOnDamagedData) {
    ProcessOptions sanitizers;
    // These variables reach the tool's process through the options. In a build without the
    // sanitizers nothing reads them and the test works the same.
    sanitizers.environment = {{"ASAN_OPTIONS", "exitcode=99"}, {"UBSAN_OPTIONS", "exitcode=99"}};
    const std::vector<unsigned char> data = BuildModelData(SmallModel());
    // Starts at 0, an empty expanded stream, and goes up in steps of 5, which keeps the number of
    // processes started low. The cut is made before packing, so the container stays valid and the
    // damage reaches the code behind the unpacking.
    for (size_t length = 0; length < data.size(); length += 5) {
        const std::vector<unsigned char> cut(data.begin(),
                                             data.begin() + static_cast<long>(length));
        const ProcessResult result = RunTool({"info", Write("cut.LZS", LzsFile(cut))}, sanitizers);
        EXPECT_TRUE(result.status == 0 || result.status == 1) << "length " << length << result.err;
    }
    for (size_t i = 0; i < data.size(); i += 3) {
        std::vector<unsigned char> changed = data;
        // XOR with a value other than zero changes the byte whatever it held, so no pass runs on
        // intact data. The copy is taken anew in each pass, so one byte at a time is wrong.
        changed[i] ^= 0xA5;
        const ProcessResult result =
            RunTool({"info", Write("changed.LZS", LzsFile(changed))}, sanitizers);
        EXPECT_TRUE(result.status == 0 || result.status == 1) << "byte " << i << result.err;
    }
}

// --- dump

TEST_F(KavoToolTest, DumpWritesTheModelSetAsJson) {
    // Some of the numbers below, worked out: 100 x 0.01f gives 0.9999999776482582, and -32768 x
    // 0.01f gives -327.67999267578125, the lowest 16-bit coordinate. Colour 128 / 255 is written
    // 0.5019608. Texture coordinate 12 / (8 x 64) is 0.0234375 and 16 / (32 x 64) is 0.0078125.
    const std::vector<unsigned char> data = BuildModelData(SmallModel());
    const ProcessResult result = RunTool({"dump", Write("small.LZS", LzsFile(data))});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Stored corner order: the file's b, a, c, d. Coordinates are the
    // single-precision 0.01 times the file's value, in double; colours the byte
    // times the single-precision 1/255; texture coordinates over 8 x 64 and 32 x 64.
    EXPECT_EQ(
        result.out,
        "{\"file\": \"small.LZS\", \"expanded_size\": " + std::to_string(data.size()) +
            ", \"objects\": [{"
            "\"vertices\": [[0.9999999776482582, -0.4999999888241291, 0], "
            "[0, 0.009999999776482582, -327.67999267578125], "
            "[0.06999999843537807, 327.66999267600477, 2.4999999441206455]], "
            "\"color_triangles\": [{\"v\": [1, 0, 2], \"rgb\": [[0, 0, 1], [1, 0.5019608, 0], "
            "[0.003921569, 0.007843138, 0.011764707]]}], "
            "\"color_quads\": [{\"v\": [0, 2, 1, 0], \"rgb\": [[0.15686275, 0.19607845, "
            "0.23529413], "
            "[0.039215688, 0.078431375, 0.11764707], [1, 1, 1], [0, 0, 0]]}], "
            "\"textured_triangles\": [{\"v\": [1, 0, 2], \"uv\": [[0.0234375, 0.0078125], "
            "[0.0078125, 0.00390625], [0, 0.00048828125]], \"palette\": 1}], "
            "\"textured_quads\": [{\"v\": [2, 1, 0, 1], \"uv\": [[0.015625, 0], [0, 0], "
            "[0.015625, 0.0009765625], [0, 0.0009765625]], \"palette\": 0}]}], "
            "\"texture\": {\"width\": 64, \"height\": 64, \"layers\": 2, \"image_width\": 8, "
            "\"image_height\": 2}}\n");
}

TEST_F(KavoToolTest, DumpWithoutImageHasNoTexture) {
    const ProcessResult result = RunTool({"dump", WriteModel("plain.LZS", ColoredModel())});
    EXPECT_EQ(result.status, 0);
    // The lists of textured polygons are written even when empty, and texture is null rather than
    // absent, so a reader finds the same keys in each dump.
    EXPECT_NE(result.out.find(
                  "\"textured_triangles\": [], \"textured_quads\": []}], \"texture\": null}\n"),
              std::string::npos)
        << result.out;
}

// The name may hold anything a file name can: it is escaped, and bytes that
// are no UTF-8 become U+FFFD.
TEST_F(KavoToolTest, DumpEscapesTheFileName) {
    // Holds a quote, a backslash, the control byte 0x01, a tab, a valid two-byte UTF-8 letter and
    // the lone byte 0xFF. The file system must accept such a name, as Linux ones commonly do.
    const std::string name = "a\"b\\c\x01\t\xc3\xa9\xff.LZS";
    const ProcessResult result = RunTool({"dump", WriteModel(name, ColoredModel())});
    EXPECT_EQ(result.status, 0);
    // The valid letter passes through unescaped. The byte 0xFF becomes EF BF BD, the UTF-8 form of
    // U+FFFD, so the JSON stays valid UTF-8.
    const std::string expected = "{\"file\": \"a\\\"b\\\\c\\u0001\\t\xc3\xa9\xef\xbf\xbd.LZS\", ";
    EXPECT_EQ(result.out.substr(0, expected.size()), expected);
}

// --- textures

TEST_F(KavoToolTest, TexturesWritesEachLayerAsRgba) {
    // Two dots in the name show that just the last extension is dropped: the pictures are called
    // small.model_0.png, not small_0.png.
    const std::string file = WriteModel("small.model.LZS", SmallModel());
    const ProcessResult result = RunTool({"textures", file, Path("out")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string first = Path("out/small.model_0.png"), second = Path("out/small.model_1.png");
    // The paths written go to standard output, one a line and in the order of the layers, so a
    // script can read them from there.
    EXPECT_EQ(result.out, first + "\n" + second + "\n");

    // 5-bit channels c become 8c + 7; index 0 is transparent but keeps its colour.
    const QImage layer0 =
        QImage(QString::fromStdString(first)).convertToFormat(QImage::Format_RGBA8888);
    const QImage layer1 =
        QImage(QString::fromStdString(second)).convertToFormat(QImage::Format_RGBA8888);
    // The picture has the image's own 8 x 2 texels, not the 64 x 64 of the texture layer that info
    // and dump report.
    ASSERT_EQ(layer0.size(), QSize(8, 2));
    ASSERT_EQ(layer1.size(), QSize(8, 2));
    // Channels of 31, 0 and 31 give 8 x 31 + 7 = 255, 7 and 255. The alpha of 0 is what makes
    // index 0 transparent.
    EXPECT_EQ(layer0.pixelColor(0, 0), QColor(255, 7, 255, 0));
    EXPECT_EQ(layer1.pixelColor(0, 0), QColor(7, 255, 7, 0));
    // The 16 texels hold the indices 0 to 15 row by row. Index 9 is at x = 1, y = 1; its channels
    // are 18, 9 and 22, which give red 151, green 79 and blue 183.
    for (int index = 1; index < 16; ++index) {
        const int x = index % 8, y = index / 8;
        EXPECT_EQ(layer0.pixelColor(x, y),
                  QColor(16 * index + 7, 8 * index + 7, 8 * (31 - index) + 7, 255))
            << "index " << index;
        EXPECT_EQ(layer1.pixelColor(x, y), QColor(255, 7, 7, 255)) << "index " << index;
    }
}

TEST_F(KavoToolTest, TexturesWritesNothingWithoutImage) {
    const ProcessResult result =
        RunTool({"textures", WriteModel("plain.LZS", ColoredModel()), Path("out")});
    // A model without an image is no failure: the status is 0, with no path printed and no picture
    // written.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(Path("out/plain_0.png")));
}

// --- unpack and pack

TEST_F(KavoToolTest, UnpackWritesTheExpandedData) {
    const std::vector<unsigned char> data = BuildModelData(SmallModel());
    const ProcessResult result =
        RunTool({"unpack", Write("small.LZS", LzsFile(data)), Path("small.bin")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The result is the expanded data alone, without the container's 4-byte header.
    EXPECT_EQ(ReadBytes(Path("small.bin")), data);
}

// The packed file keeps the container rule and loads back to the same data,
// also when it compresses to less than a third.
TEST_F(KavoToolTest, PackedFilesUnpackToTheSameData) {
    // Besides a real model: 30000 equal bytes, which compress far below a third, and a single byte
    // as the smallest input. The limit of 3 times the file's length means the packed zeros must
    // still take up at least 10000 bytes.
    const std::vector<std::vector<unsigned char>> raws = {
        BuildModelData(SmallModel()), std::vector<unsigned char>(30000, 0), {'x'}};
    for (const std::vector<unsigned char>& raw : raws) {
        // The same three names serve each pass, so the second and third passes also show that
        // existing output is replaced.
        const ProcessResult packed = RunTool({"pack", Write("raw.bin", raw), Path("packed.LZS")});
        ASSERT_EQ(packed.status, 0) << packed.err;
        EXPECT_EQ(packed.err, "");
        const std::vector<unsigned char> file = ReadBytes(Path("packed.LZS"));
        ASSERT_GE(file.size(), 4u);
        // The header is little-endian. The last byte is made unsigned before the shift by 24,
        // because as an int a value of 128 or more would run into the sign bit.
        const uint32_t header =
            file[0] | file[1] << 8 | file[2] << 16 | static_cast<uint32_t>(file[3]) << 24;
        EXPECT_EQ(header, file.size() - 4);
        // The rule a loader checks. A file that expands to more than 3 times its own length is
        // refused, as OverExpanding shows below.
        EXPECT_LE(raw.size(), 3 * file.size());

        const ProcessResult unpacked =
            RunTool({"unpack", Path("packed.LZS"), Path("unpacked.bin")});
        ASSERT_EQ(unpacked.status, 0) << unpacked.err;
        EXPECT_EQ(ReadBytes(Path("unpacked.bin")), raw);
    }
    // Goes one step further than unpacking: dump has to parse the packed data as a model.
    const ProcessResult loaded = RunTool({"pack", Write("model.bin", raws[0]), Path("model.LZS")});
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(RunTool({"dump", Path("model.LZS")}).status, 0);
}

// --- failures: the pipeline's messages, exactly, and nothing else on standard error

struct FailureCase {
    const char* name;
    // Makes the bytes of the file when the test runs; the builders return a complete container,
    // header included.
    std::vector<unsigned char> (*file)();
    std::string err;
};

// The header claims 5 bytes, but 4 follow it.
std::vector<unsigned char> WrongHeader() { return {0x05, 0, 0, 0, 0x07, 'a', 'b', 'c'}; }
// One byte short of the 4-byte header.
std::vector<unsigned char> ShortFile() { return {0x00, 0x00, 0x00}; }
// The header is right, 0 for a payload of 0 bytes, so the file gets past that check and fails
// because it expands to nothing.
std::vector<unsigned char> EmptyStream() { return {0, 0, 0, 0}; }
// Two matches of 18 bytes from a 9-byte file: 36 bytes do not fit in 3 x 9.
std::vector<unsigned char> OverExpanding() { return {5, 0, 0, 0, 0x00, 0x00, 0x0F, 0x00, 0x0F}; }
// The container is valid here and in the two builders below, so the refusal comes from the parser
// and not from the unpacking.
std::vector<unsigned char> NoSections() {
    ModelData model = ColoredModel();
    model.sectionCount = 0;
    return LzsFile(BuildModelData(model));
}
// Two entries, both marked empty with -1, so the table is there but names no object.
std::vector<unsigned char> NoObjects() {
    ModelData model = ColoredModel();
    model.table = std::vector<TableEntry>{{-1, 0}, {-1, 0}};
    return LzsFile(BuildModelData(model));
}
// Object 0 is shifted by 2 bytes and object 1 left in place, so a single wrong offset is enough
// for the refusal.
std::vector<unsigned char> MovedObject() {
    ModelData model = ColoredModel();
    model.table = std::vector<TableEntry>{{0, 2}, {1, 0}};
    return LzsFile(BuildModelData(model));
}

class LoadFailureTest : public KavoToolTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, EachLoadingSubcommandShowsTheMessageAndFails) {
    const std::string file = Write("model.LZS", GetParam().file());
    // unpack is not among them: it does no parsing, and has its own test for the failures of the
    // load steps.
    const std::vector<std::vector<std::string>> commands = {
        {"info", file}, {"dump", file}, {"textures", file, Path("out")}};
    for (const std::vector<std::string>& command : commands) {
        const ProcessResult result = RunTool(command);
        EXPECT_EQ(result.status, 1) << command[0];
        // The whole of standard error is compared, so a second message, or one in the tool's own
        // style, would fail here.
        EXPECT_EQ(result.err, GetParam().err) << command[0];
    }
    // Checked once after the three commands: textures must not even create its folder when the
    // load fails.
    EXPECT_FALSE(fs::exists(Path("out")));
}

// The first two cases fail on the header, the next two on the expanding and the last three in the
// parser. The names end up in the test names, so they must differ.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    ::testing::Values(FailureCase{"WrongHeader", WrongHeader, kNotLzs},
                      FailureCase{"ShorterThanHeader", ShortFile, kNotLzs},
                      FailureCase{"EmptyStream", EmptyStream, kLzsException},
                      FailureCase{"MoreThanThreeTimes", OverExpanding, kLzsException},
                      FailureCase{"NoSections", NoSections, "Offset error!\n"},
                      FailureCase{"NoObjects", NoObjects, "Not object!\n"},
                      FailureCase{"MovedObject", MovedObject, "Object Offset error!\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KavoToolTest, DumpOfAMissingFileShowsTheOpenMessage) {
    const ProcessResult result = RunTool({"dump", Path("missing.LZS")});
    EXPECT_EQ(result.status, 1);
    // Unlike the message for a file that is no LZS file, this one begins with the path as it was
    // given.
    EXPECT_EQ(result.err, Path("missing.LZS") + " が見つかりません。\n");
    EXPECT_EQ(result.out, "");
}

// Scripts match kavo-tool's messages: they stay the program's own texts
// whatever language the viewer was set to, and whatever the locale.
TEST_F(KavoToolTest, MessagesIgnoreTheViewersLanguage) {
    // The folder is made before the profiles are written into it.
    fs::create_directories(Path("config"));
    const std::string english = "[Settings]\nLanguage=en\n";
    // Both the viewer's profile and one under the tool's own name ask for English, so picking up
    // either of them would change the messages.
    for (const char* profile : {"config/kavo.INI", "config/kavo-tool.INI"})
        Write(profile, {english.begin(), english.end()});
    ProcessOptions options;
    // Set for the tool's process through the options; XDG_CONFIG_HOME leads a program that follows
    // it to the folder made above.
    options.environment = {{"XDG_CONFIG_HOME", Path("config")}, {"LANG", "en_GB.UTF-8"}};
    const ProcessResult missing = RunTool({"dump", Path("missing.LZS")}, options);
    EXPECT_EQ(missing.err, Path("missing.LZS") + " が見つかりません。\n");
    const ProcessResult notLzs = RunTool({"info", Write("in.LZS", WrongHeader())}, options);
    EXPECT_EQ(notLzs.err, kNotLzs);
}

// A message of the parser that does not stop the load: the set still results.
TEST_F(KavoToolTest, PaletteOverflowIsShownAndTheModelLoads) {
    ModelData model = SmallModel();
    ImageData image = SmallImage();
    // Palettes of their own colours, so the file does not expand past 3 x its length.
    uint32_t noise = 1;
    // One palette more than the 16 the loader keeps, so the 17th brings up the message and the
    // dump still shows 16 layers.
    while (image.palettes.size() < 17) {
        // Colours come from a linear congruential generator in uint32_t, where overflow wraps by
        // definition. The shift by 17 keeps the upper 15 bits, so the cast to 16 bits loses
        // nothing. With a fixed start of 1 the file is the same in each run.
        std::array<uint16_t, 16> palette{};
        for (uint16_t& entry : palette)
            entry = static_cast<uint16_t>((noise = noise * 1103515245u + 12345u) >> 17);
        image.palettes.push_back(palette);
    }
    // Replaces the model's further sections with the one image section; the object table stays as
    // SmallModel made it.
    model.sections = {BuildImageSection(image)};
    const ProcessResult result = RunTool({"dump", WriteModel("many.LZS", model)});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "パレットオーバー\n");
    EXPECT_NE(result.out.find("\"layers\": 16"), std::string::npos);
}

TEST_F(KavoToolTest, TooDeepTemporaryFolderIsReported) {
    ProcessOptions options;
    // The folder name is 131 characters long and does not have to exist: the message is about the
    // length of the path.
    options.environment["TMPDIR"] = "/" + std::string(130, 't');
    const ProcessResult result = RunTool({"info", WriteModel("small.LZS", SmallModel())}, options);
    EXPECT_EQ(result.status, 0);  // the load happened, only the open counts as failed
    EXPECT_EQ(result.err, "ファイルのパスが深すぎるため、テンポラリを作成できません。\n");
}

TEST_F(KavoToolTest, UnpackShowsTheLoadStepMessages) {
    struct {
        std::vector<unsigned char> file;
        std::string err;
    } const cases[] = {{WrongHeader(), kNotLzs},
                       {ShortFile(), kNotLzs},
                       {EmptyStream(), kLzsException},
                       {OverExpanding(), kLzsException}};
    for (const auto& c : cases) {
        // The same input name is rewritten for each case, while out.bin must still be absent after
        // each of them.
        const ProcessResult result = RunTool({"unpack", Write("in.LZS", c.file), Path("out.bin")});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(fs::exists(Path("out.bin")));
    }
}

// --- several files

// One block per file as a single file gives it, headed by its name; a file
// that fails shows its messages and the others go on; the status is 1.
TEST_F(KavoToolTest, InfoOfSeveralFilesShowsEachInTurn) {
    // Two good files stand around three that fail in different ways: no valid container, refused
    // by the parser, and not there at all. The last file being good shows that the run goes on
    // after a failure.
    const std::string small = WriteModel("small.LZS", SmallModel());
    const std::string text = Write("text.LZS", WrongHeader());
    const std::string refused = Write("refused.LZS", NoSections());
    const std::string missing = Path("missing.LZS");
    const std::string two = WriteModel("two.LZS", ColoredModel());
    // Each file's output on its own is the reference, so this test does not repeat the report's
    // text.
    const std::string alone = RunTool({"info", small}).out;
    const std::string refusedAlone = RunTool({"info", refused}).out;
    const std::string twoAlone = RunTool({"info", two}).out;
    ASSERT_NE(alone, "");
    // A refused file still prints its layout. Were this empty, the comparison below could not tell
    // a printed layout from a dropped one.
    ASSERT_NE(refusedAlone, "");

    const ProcessResult result = RunTool({"info", small, text, refused, missing, two});
    EXPECT_EQ(result.status, 1);
    // An empty line separates the blocks. The text and missing files have a heading with nothing
    // below it.
    EXPECT_EQ(result.out, "==> " + small + " <==\n" + alone + "\n==> " + text + " <==\n" +
                              "\n==> " + refused + " <==\n" + refusedAlone + "\n==> " + missing +
                              " <==\n" + "\n==> " + two + " <==\n" + twoAlone);
    // The messages keep the order of the files. They go to standard error, apart from the
    // headings, and the first two do not say which file they belong to.
    EXPECT_EQ(result.err, kNotLzs + "Offset error!\n" + missing + " が見つかりません。\n");

    // With files that all load the status is 0, so the 1 above comes from the failures and not
    // from giving several files.
    const ProcessResult good = RunTool({"info", small, two});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "==> " + small + " <==\n" + alone + "\n==> " + two + " <==\n" + twoAlone);
    EXPECT_EQ(good.err, "");
}

// --model applies to every file; one without that model is reported for
// itself, and the others are shown.
TEST_F(KavoToolTest, ModelOutsideTheSetFailsThatFile) {
    const std::string small = WriteModel("small.LZS", SmallModel());
    const std::string two = WriteModel("two.LZS", ColoredModel());
    // Two objects are numbered 0 and 1. The number itself is well formed, so this is a failure of
    // the file with status 1, not a usage error with 2. A single file gets no heading, so standard
    // output stays empty.
    const ProcessResult alone = RunTool({"info", two, "--model", "2"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.out, "");
    EXPECT_EQ(alone.err, "kavo-tool: " + two + ": no model 2 (the file has 2 objects)\n");

    // Model 1 is missing from small and present in two. The message says "1 object" here and "2
    // objects" above, so the singular is checked as well.
    const ProcessResult both = RunTool({"info", "--model", "1", small, two});
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, "==> " + small + " <==\n\n==> " + two + " <==\n" +
                            RunTool({"info", "--model", "1", two}).out);
    EXPECT_EQ(both.err, "kavo-tool: " + small + ": no model 1 (the file has 1 object)\n");
}

// --- usage and help

const std::string kInfoUsage = "usage: kavo-tool info [--model N] FILE...\n";
// These lines are written out, not taken from the tool's help, so an unintended change to the help
// is noticed.
const std::string kDumpUsage = "usage: kavo-tool dump FILE\n";
const std::string kTexturesUsage = "usage: kavo-tool textures FILE DIR\n";
const std::string kUnpackUsage = "usage: kavo-tool unpack FILE OUT\n";
const std::string kPackUsage = "usage: kavo-tool pack RAW OUT\n";
const std::string kThumbnailUsage = "usage: kavo-tool thumbnail [-s SIZE] FILE OUT.png\n";
// The same text stands in KavoToolRenderTest.cpp; a new option of render has to be added in both
// places.
const std::string kRenderUsage =
    "usage: kavo-tool render FILE -o OUT.png [--model N] [--shaded] [--size WxH] "
    "[--background RRGGBB] [--flat] [--linear] [--drag X0,Y0,X1,Y1]... [--pan X0,Y0,X1,Y1]... "
    "[--zoom X0,Y0,X1,Y1]...\n";

// The argument and what is wrong with it, then the command's usage line (the
// overall usage, OVERALL, where no command is known); nothing is run.
TEST_F(KavoToolTest, UsageErrorsSayWhatIsWrong) {
    const std::string model = WriteModel("two.LZS", ColoredModel());
    // The overall usage is long, so it is taken from the tool itself; the next line checks how it
    // begins, so that an empty or wrong text cannot serve as the reference.
    const std::string overall = RunTool({"help"}).out;
    ASSERT_EQ(overall.rfind("usage: kavo-tool COMMAND", 0), 0u) << overall;
    // Each entry is a full argument list and the whole standard error it must give. Cases without
    // a known command end in the overall usage, the others in their command's line.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "kavo-tool: missing COMMAND\n" + overall},
        {{"render-all"}, "kavo-tool: render-all: unknown command\n" + overall},
        {{"--helpme"}, "kavo-tool: --helpme: unknown option\n" + overall},
        {{"help", "frob"}, "kavo-tool: frob: unknown command\n" + overall},
        {{"help", "info", "dump"}, "kavo-tool: extra argument dump\n" + overall},
        {{"--version", "now"}, "kavo-tool: extra argument now\n" + overall},
        {{"info"}, "kavo-tool: missing FILE\n" + kInfoUsage},
        {{"info", "--model", "1", "--"}, "kavo-tool: missing FILE\n" + kInfoUsage},
        {{"info", model, "--model"}, "kavo-tool: --model: missing N\n" + kInfoUsage},
        {{"info", model, "--model", "x"},
         "kavo-tool: --model x: not a number from 0 to 2147483647\n" + kInfoUsage},
        {{"info", model, "--model", "-1"},
         "kavo-tool: --model -1: not a number from 0 to 2147483647\n" + kInfoUsage},
        {{"info", model, "--model", "1.5"},
         "kavo-tool: --model 1.5: not a number from 0 to 2147483647\n" + kInfoUsage},
        {{"info", model, "--model", "99999999999"},
         "kavo-tool: --model 99999999999: not a number from 0 to 2147483647\n" + kInfoUsage},
        {{"info", model, "--verbose"}, "kavo-tool: --verbose: unknown option\n" + kInfoUsage},
        {{"dump"}, "kavo-tool: missing FILE\n" + kDumpUsage},
        {{"dump", model, "extra"}, "kavo-tool: extra argument extra\n" + kDumpUsage},
        {{"textures", model}, "kavo-tool: missing DIR\n" + kTexturesUsage},
        {{"unpack", model}, "kavo-tool: missing OUT\n" + kUnpackUsage},
        {{"pack"}, "kavo-tool: missing RAW\n" + kPackUsage},
        {{"pack", model, Path("a"), Path("b")},
         "kavo-tool: extra argument " + Path("b") + "\n" + kPackUsage},
        {{"thumbnail", "-s", "0", model, Path("a")},
         "kavo-tool: -s 0: not a number from 1 to 4096\n" + kThumbnailUsage},
        {{"render", model}, "kavo-tool: missing -o OUT.png\n" + kRenderUsage},
        // An unknown option, and a name that begins with "-" before "--", are
        // refused the same way by every command.
        {{"info", "--frobnicate", model}, "kavo-tool: --frobnicate: unknown option\n" + kInfoUsage},
        {{"dump", "--frobnicate", model}, "kavo-tool: --frobnicate: unknown option\n" + kDumpUsage},
        {{"textures", model, Path("d"), "--frobnicate"},
         "kavo-tool: --frobnicate: unknown option\n" + kTexturesUsage},
        {{"unpack", "-x", model, Path("a")}, "kavo-tool: -x: unknown option\n" + kUnpackUsage},
        {{"pack", model, "-", Path("a")}, "kavo-tool: -: unknown option\n" + kPackUsage},
        {{"render", model, "-o", Path("a"), "--frobnicate"},
         "kavo-tool: --frobnicate: unknown option\n" + kRenderUsage},
        {{"thumbnail", "--frobnicate", model, Path("a")},
         "kavo-tool: --frobnicate: unknown option\n" + kThumbnailUsage},
        {{"info", "-two.LZS"}, "kavo-tool: -two.LZS: unknown option\n" + kInfoUsage},
        {{"thumbnail", model, "-out.png"},
         "kavo-tool: -out.png: unknown option\n" + kThumbnailUsage},
    };
    for (const auto& c : cases) {
        const ProcessResult result = RunTool(c.args);
        // The first case has no arguments at all, so args[0] must not be read there.
        const std::string name = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(result.status, 2) << name;
        // With an error the usage goes to standard error and standard output stays empty, so a
        // script that reads the output does not take the usage for a result. When help is asked
        // for it is the other way round.
        EXPECT_EQ(result.out, "") << name;
        EXPECT_EQ(result.err, c.err) << name;
    }
    // Nothing was written beside the model.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// After "--" every argument is a file, also one that begins with "-".
TEST_F(KavoToolTest, FilesThatBeginWithADashFollowTheEndOfOptions) {
    WriteModel("-m.LZS", SmallModel());
    const std::vector<unsigned char> data = BuildModelData(SmallModel());
    Write("-m.bin", data);
    ProcessOptions here;
    // The names are relative, because a full path would begin with "/" and not with the dash under
    // test. The tool therefore has to run in the folder that holds them.
    here.directory = m_dir.string();
    // written is the file that must exist afterwards, or null for commands that just print. For
    // render, -r.png stands before "--" and is still accepted, because it is the value of -o. For
    // the last export the name -m.obj comes from the input's own.
    const struct {
        std::vector<std::string> args;
        std::string out;
        const char* written;
    } cases[] = {
        {{"info", "--", "-m.LZS"}, RunTool({"info", Path("-m.LZS")}).out, nullptr},
        {{"dump", "--", "-m.LZS"}, RunTool({"dump", Path("-m.LZS")}).out, nullptr},
        {{"textures", "--", "-m.LZS", "-d"}, "-d/-m_0.png\n-d/-m_1.png\n", "-d/-m_1.png"},
        {{"unpack", "--", "-m.LZS", "-u.bin"}, "", "-u.bin"},
        {{"pack", "--", "-m.bin", "-p.LZS"}, "", "-p.LZS"},
        {{"render", "-o", "-r.png", "--", "-m.LZS"}, "", "-r.png"},
        {{"thumbnail", "-s", "16", "--", "-m.LZS", "-t.png"}, "", "-t.png"},
        {{"export", "--", "-m.LZS", "-e.glb"}, "", "-e.glb"},
        {{"export", "--out-dir", ".", "--format", "obj", "--", "-m.LZS"}, "", "-m.obj"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = RunTool(c.args, here);
        EXPECT_EQ(result.status, 0) << c.args[0] << result.err;
        EXPECT_EQ(result.err, "") << c.args[0];
        EXPECT_EQ(result.out, c.out) << c.args[0];
        if (c.written) {
            EXPECT_TRUE(fs::is_regular_file(Path(c.written))) << c.written;
        }
    }
    // Checked after the loop, which ran unpack: a file is not only there, it holds the right
    // bytes.
    EXPECT_EQ(ReadBytes(Path("-u.bin")), data);
}

// help, -h and --help: the overall usage, or with a command that command's
// usage and options, on standard output with status 0. -h or --help anywhere
// before "--" asks for help, whatever else is given.
TEST_F(KavoToolTest, HelpAndVersion) {
    const ProcessResult help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* command :
         {"info", "dump", "textures", "unpack", "pack", "render", "thumbnail", "export"}) {
        // The line break, two spaces and the space after the name match an entry in the list of
        // commands, not a mention of the word somewhere in the text.
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
        const ProcessResult asked = RunTool({"help", command});
        EXPECT_EQ(asked.status, 0) << command;
        EXPECT_EQ(asked.err, "") << command;
        EXPECT_NE(asked.out.find("\n  -h, --help "), std::string::npos) << command;
        // Help is asked for after the command alone, ahead of an unknown option, and behind more
        // names than the command takes. Either of the last two would be a usage error with status
        // 2 if the arguments were checked first.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{command, "--help"},
              {command, "-h", "--frobnicate"},
              {command, "x", "y", "z", "--help", "--", "w"}}) {
            const ProcessResult anywhere = RunTool(args);
            EXPECT_EQ(anywhere.status, 0) << command;
            EXPECT_EQ(anywhere.out, asked.out) << command;
            EXPECT_EQ(anywhere.err, "") << command;
        }
    }
    // help, -h and --help without a command must give the same text, down to the last byte.
    EXPECT_EQ(RunTool({"help"}).out, help.out);
    EXPECT_EQ(RunTool({"-h"}).out, help.out);
    EXPECT_NE(help.out.find("DIR/STEM_P.png"), std::string::npos);
    EXPECT_NE(help.out.find("Exit status: 0 success, 1 failure"), std::string::npos);
    EXPECT_NE(help.out.find("\"kavo-tool: PATH: REASON\""), std::string::npos);

    // Each command's help states its limits.
    EXPECT_EQ(RunTool({"help", "info"}).out.rfind(kInfoUsage, 0), 0u);
    // The search includes the spacing between option and text, so realigning the help's columns
    // breaks this check and the similar ones below.
    EXPECT_NE(RunTool({"help", "render"})
                  .out.find("--size WxH           the picture's width and "
                            "height, each 1 to 4096 pixels"),
              std::string::npos);
    EXPECT_NE(RunTool({"help", "thumbnail"}).out.find("-s SIZE     the picture's side, 1 to 4096"),
              std::string::npos);
    EXPECT_NE(RunTool({"help", "pack"}).out.find("RAW holds 1 to 1272582898 bytes"),
              std::string::npos);
    EXPECT_NE(RunTool({"help", "textures"}).out.find("DIR/STEM_P.png"), std::string::npos);
    EXPECT_NE(RunTool({"help", "export"})
                  .out.find("--jobs N         with --out-dir: files exported at once, 1 to 1024"),
              std::string::npos);

    // After "--", "--help" is a file's name.
    const ProcessResult file = RunTool({"dump", "--", "--help"});
    // Status 1, not 0: the name was opened as a file and not found, where before "--" it would
    // have printed the help.
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.err, "--help が見つかりません。\n");

    const ProcessResult version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    // KAVO_VERSION is a string literal that the compiler joins with its neighbours, so the
    // expected text follows the version this test is built with.
    EXPECT_EQ(version.out, "kavo-tool " KAVO_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// --- the bundled sample

TEST_F(KavoToolTest, CommittedSampleIsWhatTheMakerWrites) {
    // Runs the sample maker, not the tool, and compares bytes. A change to the maker or to the
    // packing it uses therefore means that the committed sample has to be made anew.
    const ProcessResult made = RunProcess(KAVO_MAKE_SAMPLE, {Path("sample.LZS")});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadBytes(Path("sample.LZS")), ReadBytes(KAVO_SAMPLE));
}

TEST_F(KavoToolTest, SampleLoadsWithoutWarnings) {
    const ProcessResult result = RunTool({"info", KAVO_SAMPLE});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // These figures describe the sample as it stands and have to be changed together with it.
    EXPECT_NE(result.out.find("Object count: 4\n"), std::string::npos);
    EXPECT_NE(result.out.find("Texture: 3 layers of 128 x 64 texels, image 128 x 64 texels\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("Warnings: none\n"), std::string::npos) << result.out;
}

}  // namespace
