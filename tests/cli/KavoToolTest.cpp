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

#include "ToolProcess.h"
#include "lzs/LzsEncoder.h"
#include "support/ModelDataBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// The load pipeline's messages, each followed by a newline on standard error.
const std::string kNotLzs = "LZSファイルではありません\n";
const std::string kLzsException = "わーお！LZS例外処理だぁ\n危険です！\n";

std::vector<unsigned char> LzsFile(const std::vector<unsigned char>& data) {
    return MakeLzsFile(data.data(), data.size());
}

std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// An 8 x 2 image with two palettes: row 0 holds indices 0 to 7, row 1 8 to 15.
// Palette 0 gives index 0 a bright magenta, so a transparent texel has a colour.
ImageData SmallImage() {
    ImageData image;
    std::array<uint16_t, 16> first{}, second{};
    for (uint16_t n = 0; n < 16; ++n) {
        first[n] = static_cast<uint16_t>(2 * n | n << 5 | (31 - n) << 10);
        second[n] = 0x001F;
    }
    first[0] = 0x7C1F;
    second[0] = 0x03E0;
    image.palettes = {first, second};
    image.widthField = 2;
    image.height = 2;
    std::vector<uint8_t> indices;
    for (uint8_t i = 0; i < 16; ++i) indices.push_back(i);
    image.indexBytes = PackIndices(indices);
    return image;
}

// One object with a polygon of each kind, and the image.
ModelData SmallModel() {
    ObjectData object;
    object.vertices = {{100, -50, 0}, {0, 1, -32768}, {7, 32767, 250}};
    object.coloredTriangles = {{{{{0, 255, 128, 0}, {1, 0, 0, 255}, {2, 1, 2, 3}}}}};
    object.coloredQuads = {
        {{{{2, 10, 20, 30}, {0, 40, 50, 60}, {1, 255, 255, 255}, {0, 0, 0, 0}}}}};
    object.texturedTriangles = {{{{{0, 4, 8}, {1, 12, 16}, {2, 0, 1}}}, 1}};
    object.texturedQuads = {{{{{1, 0, 0}, {2, 8, 0}, {0, 8, 2}, {1, 0, 2}}}, 0}};
    ModelData model;
    model.objects = {object};
    model.sections = {BuildImageSection(SmallImage())};
    return model;
}

// Two objects without an image: three coloured polygons, then one.
ModelData ColoredModel() {
    ObjectData first;
    first.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    first.coloredTriangles = {{{{{0, 1, 2, 3}, {1, 4, 5, 6}, {2, 7, 8, 9}}}},
                              {{{{1, 9, 9, 9}, {3, 9, 9, 9}, {2, 9, 9, 9}}}}};
    first.coloredQuads = {{{{{0, 1, 1, 1}, {1, 2, 2, 2}, {3, 3, 3, 3}, {2, 4, 4, 4}}}}};
    ObjectData second;
    second.vertices = {{0, 0, 0}};
    second.coloredQuads = {{{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}}};
    ModelData model;
    model.objects = {first, second};
    return model;
}

class KavoToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kavo_cli_") + test->test_suite_name() + "_" + test->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        m_dir = fs::temp_directory_path() / name;
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    std::string WriteModel(const std::string& name, const ModelData& model) const {
        return Write(name, LzsFile(BuildModelData(model)));
    }

    fs::path m_dir;
};

// --- info

struct FiguresCase {
    const char* name;
    ModelData (*model)();
    std::vector<std::string> args;  // FILE stands for the model's file
    std::string figures;
};

class InfoFiguresTest : public KavoToolTest, public ::testing::WithParamInterface<FiguresCase> {};

TEST_P(InfoFiguresTest, PrintsTheDataInformationFigures) {
    const FiguresCase& c = GetParam();
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
        if (arg == "FILE") arg = WriteModel("model.LZS", c.model());
    }
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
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
                                  "Current polygon count: 1 (model 1)\nTexture data: なし\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KavoToolTest, InfoSummarisesTheLayout) {
    const ModelData model = SmallModel();
    const std::vector<unsigned char> data = BuildModelData(model);
    const std::vector<unsigned char> file = LzsFile(data);
    const ProcessResult result = RunTool({"info", Write("small.LZS", file)});
    ASSERT_EQ(result.status, 0);
    const std::string object = "  object 0 (entry 0, offset 20) at " +
                               std::to_string(ObjectStart(model, 0)) +
                               ": 3 vertices, 1 textured triangles, 1 textured quads, "
                               "1 coloured triangles, 1 coloured quads; 124 bytes\n";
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
    EXPECT_EQ(result.out.substr(result.out.find("Container:")), expected);
}

TEST_F(KavoToolTest, InfoWarnsOfVerticesAndPalettesOutOfRange) {
    ModelData model = SmallModel();
    ObjectData& object = model.objects[0];
    object.coloredQuads[0].corners[3].vertex = 3;       // stored as corner 3
    object.texturedTriangles[0].corners[0].vertex = 5;  // a: stored as corner 1
    object.texturedQuads[0].palette = 2;                // two layers only
    const ProcessResult result = RunTool({"info", WriteModel("bad.LZS", model)});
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
    model.table = std::vector<TableEntry>{{0, 0}, {-1, 0}, {1, 4}};
    const ProcessResult result = RunTool({"info", WriteModel("moved.LZS", model)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Object Offset error!\n");
    EXPECT_EQ(result.out.find("File name:"), std::string::npos);
    const std::string second = std::to_string(ObjectStart(model, 1));
    EXPECT_NE(result.out.find("  object 1 (entry 2, offset " +
                              std::to_string(ObjectStart(model, 1) - 8 + 4) + ") at " +
                              std::to_string(ObjectStart(model, 1) + 4) + ", expected at " +
                              second + "\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Object table at 8: 3 entries, 2 objects, 1 empty\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("  object 1 at " + std::to_string(ObjectStart(model, 1) + 4) +
                              ", expected at " + second + " (Object Offset error!)\n"),
              std::string::npos)
        << result.out;
}

// A misplaced section 0 stops the parser at once; the sections are still listed.
TEST_F(KavoToolTest, InfoListsTheSectionsOfARefusedHeader) {
    ModelData model = SmallModel();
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
    EXPECT_EQ(result.out.substr(result.out.find("Sections:")), expected);
}

// Every cut of a valid file, and the file with every third byte of its data
// changed: the tool ends normally with 0 or 1, whatever the data. (A tool
// built with the sanitizers reports with 99 instead of its usual 1.)
TEST_F(KavoToolTest, InfoEndsNormallyOnDamagedData) {
    const std::map<std::string, std::string> sanitizers = {{"ASAN_OPTIONS", "exitcode=99"},
                                                           {"UBSAN_OPTIONS", "exitcode=99"}};
    const std::vector<unsigned char> data = BuildModelData(SmallModel());
    for (size_t length = 0; length < data.size(); length += 5) {
        const std::vector<unsigned char> cut(data.begin(),
                                             data.begin() + static_cast<long>(length));
        const ProcessResult result = RunTool({"info", Write("cut.LZS", LzsFile(cut))}, sanitizers);
        EXPECT_TRUE(result.status == 0 || result.status == 1) << "length " << length << result.err;
    }
    for (size_t i = 0; i < data.size(); i += 3) {
        std::vector<unsigned char> changed = data;
        changed[i] ^= 0xA5;
        const ProcessResult result =
            RunTool({"info", Write("changed.LZS", LzsFile(changed))}, sanitizers);
        EXPECT_TRUE(result.status == 0 || result.status == 1) << "byte " << i << result.err;
    }
}

// --- dump

TEST_F(KavoToolTest, DumpWritesTheModelSetAsJson) {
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
    EXPECT_NE(result.out.find(
                  "\"textured_triangles\": [], \"textured_quads\": []}], \"texture\": null}\n"),
              std::string::npos)
        << result.out;
}

// The name may hold anything a file name can: it is escaped, and bytes that
// are no UTF-8 become U+FFFD.
TEST_F(KavoToolTest, DumpEscapesTheFileName) {
    const std::string name = "a\"b\\c\x01\t\xc3\xa9\xff.LZS";
    const ProcessResult result = RunTool({"dump", WriteModel(name, ColoredModel())});
    EXPECT_EQ(result.status, 0);
    const std::string expected = "{\"file\": \"a\\\"b\\\\c\\u0001\\t\xc3\xa9\xef\xbf\xbd.LZS\", ";
    EXPECT_EQ(result.out.substr(0, expected.size()), expected);
}

// --- textures

TEST_F(KavoToolTest, TexturesWritesEachLayerAsRgba) {
    const std::string file = WriteModel("small.model.LZS", SmallModel());
    const ProcessResult result = RunTool({"textures", file, Path("out")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string first = Path("out/small.model_0.png"), second = Path("out/small.model_1.png");
    EXPECT_EQ(result.out, first + "\n" + second + "\n");

    // 5-bit channels c become 8c + 7; index 0 is transparent but keeps its colour.
    const QImage layer0 =
        QImage(QString::fromStdString(first)).convertToFormat(QImage::Format_RGBA8888);
    const QImage layer1 =
        QImage(QString::fromStdString(second)).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(layer0.size(), QSize(8, 2));
    ASSERT_EQ(layer1.size(), QSize(8, 2));
    EXPECT_EQ(layer0.pixelColor(0, 0), QColor(255, 7, 255, 0));
    EXPECT_EQ(layer1.pixelColor(0, 0), QColor(7, 255, 7, 0));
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
    EXPECT_EQ(ReadBytes(Path("small.bin")), data);
}

// The packed file keeps the container rule and loads back to the same data,
// also when it compresses to less than a third.
TEST_F(KavoToolTest, PackedFilesUnpackToTheSameData) {
    const std::vector<std::vector<unsigned char>> raws = {
        BuildModelData(SmallModel()), std::vector<unsigned char>(30000, 0), {'x'}};
    for (const std::vector<unsigned char>& raw : raws) {
        const ProcessResult packed = RunTool({"pack", Write("raw.bin", raw), Path("packed.LZS")});
        ASSERT_EQ(packed.status, 0) << packed.err;
        EXPECT_EQ(packed.err, "");
        const std::vector<unsigned char> file = ReadBytes(Path("packed.LZS"));
        ASSERT_GE(file.size(), 4u);
        const uint32_t header =
            file[0] | file[1] << 8 | file[2] << 16 | static_cast<uint32_t>(file[3]) << 24;
        EXPECT_EQ(header, file.size() - 4);
        EXPECT_LE(raw.size(), 3 * file.size());

        const ProcessResult unpacked =
            RunTool({"unpack", Path("packed.LZS"), Path("unpacked.bin")});
        ASSERT_EQ(unpacked.status, 0) << unpacked.err;
        EXPECT_EQ(ReadBytes(Path("unpacked.bin")), raw);
    }
    const ProcessResult loaded = RunTool({"pack", Write("model.bin", raws[0]), Path("model.LZS")});
    ASSERT_EQ(loaded.status, 0);
    EXPECT_EQ(RunTool({"dump", Path("model.LZS")}).status, 0);
}

// --- failures: the pipeline's messages, exactly, and nothing else on standard error

struct FailureCase {
    const char* name;
    std::vector<unsigned char> (*file)();
    std::string err;
};

std::vector<unsigned char> EmptyFile() { return {}; }
std::vector<unsigned char> WrongHeader() { return {0x05, 0, 0, 0, 0x07, 'a', 'b', 'c'}; }
std::vector<unsigned char> ShortFile() { return {0x00, 0x00, 0x00}; }
std::vector<unsigned char> EmptyStream() { return {0, 0, 0, 0}; }
// Two matches of 18 bytes from a 9-byte file: 36 bytes do not fit in 3 x 9.
std::vector<unsigned char> OverExpanding() { return {5, 0, 0, 0, 0x00, 0x00, 0x0F, 0x00, 0x0F}; }
std::vector<unsigned char> NoSections() {
    ModelData model = ColoredModel();
    model.sectionCount = 0;
    return LzsFile(BuildModelData(model));
}
std::vector<unsigned char> NoObjects() {
    ModelData model = ColoredModel();
    model.table = std::vector<TableEntry>{{-1, 0}, {-1, 0}};
    return LzsFile(BuildModelData(model));
}
std::vector<unsigned char> MovedObject() {
    ModelData model = ColoredModel();
    model.table = std::vector<TableEntry>{{0, 2}, {1, 0}};
    return LzsFile(BuildModelData(model));
}

class LoadFailureTest : public KavoToolTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, EachLoadingSubcommandShowsTheMessageAndFails) {
    const std::string file = Write("model.LZS", GetParam().file());
    const std::vector<std::vector<std::string>> commands = {
        {"info", file}, {"dump", file}, {"textures", file, Path("out")}};
    for (const std::vector<std::string>& command : commands) {
        const ProcessResult result = RunTool(command);
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_EQ(result.err, GetParam().err) << command[0];
    }
    EXPECT_FALSE(fs::exists(Path("out")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    ::testing::Values(FailureCase{"EmptyFileIsNotLoaded", EmptyFile, ""},
                      FailureCase{"WrongHeader", WrongHeader, kNotLzs},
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
    EXPECT_EQ(result.err, Path("missing.LZS") + " が見つかりません。\n");
    EXPECT_EQ(result.out, "");
}

// Scripts match kavo-tool's messages: they stay the program's own texts
// whatever language the viewer was set to, and whatever the locale.
TEST_F(KavoToolTest, MessagesIgnoreTheViewersLanguage) {
    fs::create_directories(Path("config"));
    const std::string english = "[Settings]\nLanguage=en\n";
    for (const char* profile : {"config/kavo.INI", "config/kavo-tool.INI"})
        Write(profile, {english.begin(), english.end()});
    const std::map<std::string, std::string> environment = {{"XDG_CONFIG_HOME", Path("config")},
                                                            {"LANG", "en_GB.UTF-8"}};
    const ProcessResult missing = RunTool({"dump", Path("missing.LZS")}, environment);
    EXPECT_EQ(missing.err, Path("missing.LZS") + " が見つかりません。\n");
    const ProcessResult notLzs = RunTool({"info", Write("in.LZS", WrongHeader())}, environment);
    EXPECT_EQ(notLzs.err, kNotLzs);
}

// A message of the parser that does not stop the load: the set still results.
TEST_F(KavoToolTest, PaletteOverflowIsShownAndTheModelLoads) {
    ModelData model = SmallModel();
    ImageData image = SmallImage();
    // Palettes of their own colours, so the file does not expand past 3 x its length.
    uint32_t noise = 1;
    while (image.palettes.size() < 17) {
        std::array<uint16_t, 16> palette{};
        for (uint16_t& entry : palette)
            entry = static_cast<uint16_t>((noise = noise * 1103515245u + 12345u) >> 17);
        image.palettes.push_back(palette);
    }
    model.sections = {BuildImageSection(image)};
    const ProcessResult result = RunTool({"dump", WriteModel("many.LZS", model)});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "パレットオーバー\n");
    EXPECT_NE(result.out.find("\"layers\": 16"), std::string::npos);
}

TEST_F(KavoToolTest, TooDeepTemporaryFolderIsReported) {
    const ProcessResult result = RunTool({"info", WriteModel("small.LZS", SmallModel())},
                                         {{"TMPDIR", "/" + std::string(130, 't')}});
    EXPECT_EQ(result.status, 0);  // the load happened, only the open counts as failed
    EXPECT_EQ(result.err, "ファイルのパスが深すぎるため、テンポラリを作成できません。\n");
}

TEST_F(KavoToolTest, UnpackShowsTheLoadStepMessages) {
    struct {
        std::vector<unsigned char> file;
        std::string err;
    } const cases[] = {{WrongHeader(), kNotLzs},
                       {EmptyFile(), kNotLzs},
                       {EmptyStream(), kLzsException},
                       {OverExpanding(), kLzsException}};
    for (const auto& c : cases) {
        const ProcessResult result = RunTool({"unpack", Write("in.LZS", c.file), Path("out.bin")});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(fs::exists(Path("out.bin")));
    }
    const ProcessResult missing = RunTool({"unpack", Path("missing.LZS"), Path("out.bin")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "ファイルオープンエラー\n");
}

TEST_F(KavoToolTest, OutputsThatCannotBeWrittenFailTheTool) {
    const std::string model = WriteModel("small.LZS", SmallModel());
    const std::string raw = Write("raw.bin", {1, 2, 3});
    Write("plain-file", {0});
    const std::string nowhere = Path("missing-folder/out");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"unpack", model, nowhere}, "kavo-tool: cannot write " + nowhere + "\n"},
        {{"pack", raw, nowhere}, "kavo-tool: cannot write " + nowhere + "\n"},
        {{"pack", Path("missing.bin"), Path("out.LZS")},
         "kavo-tool: cannot read " + Path("missing.bin") + "\n"},
        {{"pack", m_dir.string(), Path("out.LZS")},
         "kavo-tool: cannot read " + m_dir.string() + "\n"},
        {{"unpack", model, "/dev/full"}, "kavo-tool: cannot write /dev/full\n"},
        {{"pack", Write("empty.bin", {}), Path("out.LZS")},
         "kavo-tool: " + Path("empty.bin") + " is empty: an LZS file holds at least one byte\n"},
        {{"textures", model, Path("plain-file")},
         "kavo-tool: cannot create " + Path("plain-file") + "\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = RunTool(c.args);
        EXPECT_EQ(result.status, 1) << c.args[0];
        EXPECT_EQ(result.err, c.err);
    }
}

// --- usage

TEST_F(KavoToolTest, UsageErrorsExitWithTwo) {
    const std::string model = WriteModel("two.LZS", ColoredModel());
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"render-all"},
        {"--helpme"},
        {"info"},
        {"info", model, "--model"},
        {"info", model, "--model", "x"},
        {"info", model, "--model", "-1"},
        {"info", model, "--model", "1", "--model", "1"},
        {"info", model, "other.LZS"},
        {"info", model, "--verbose"},
        {"dump"},
        {"dump", model, "extra"},
        {"textures", model},
        {"unpack", model},
        {"pack", model, Path("a"), Path("b")},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProcessResult result = RunTool(args);
        EXPECT_EQ(result.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("usage: kavo-tool"), std::string::npos);
    }
}

TEST_F(KavoToolTest, ModelOutsideTheSetIsAUsageError) {
    const ProcessResult result =
        RunTool({"info", WriteModel("two.LZS", ColoredModel()), "--model", "2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "kavo-tool: no model 2: two.LZS has 2 objects\n"
              "usage: kavo-tool info FILE [--model N]\n");
}

TEST_F(KavoToolTest, HelpAndVersion) {
    const ProcessResult help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* command : {"info", "dump", "textures", "unpack", "pack"}) {
        EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    }
    const ProcessResult version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kavo-tool " KAVO_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// --- the bundled sample

TEST_F(KavoToolTest, CommittedSampleIsWhatTheMakerWrites) {
    const ProcessResult made = RunProcess(KAVO_MAKE_SAMPLE, {Path("sample.LZS")});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(ReadBytes(Path("sample.LZS")), ReadBytes(KAVO_SAMPLE));
}

TEST_F(KavoToolTest, SampleLoadsWithoutWarnings) {
    const ProcessResult result = RunTool({"info", KAVO_SAMPLE});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("Object count: 4\n"), std::string::npos);
    EXPECT_NE(result.out.find("Texture: 3 layers of 128 x 64 texels, image 128 x 64 texels\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("Warnings: none\n"), std::string::npos) << result.out;
}

}  // namespace
