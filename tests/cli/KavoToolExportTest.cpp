// kavo-tool export as a user runs it: one file to the path given, or many to
// a folder on several threads. The files written are those the export
// library writes in this process for the same data, byte for byte; failures
// leave nothing behind and are reported with the load's own messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "ToolProcess.h"
#include "export/ModelExport.h"
#include "support/FullDisk.h"
#include "support/ModelDataBuilder.h"
#include "support/ParsedModel.h"
#include "support/SampleModel.h"

namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// Expected after the reason lines of every case in the usage-error table, so a change to the
// tool's usage text has to be made here too, down to the final newline.
const std::string kUsage =
    "usage: kavo-tool export (FILE OUT | FILE... --out-dir DIR [--format glb|gltf|obj] "
    "[--jobs N]) [--model N] [--flat] [--linear]\n";
// The load's messages are compared as whole strings, with the exact characters used here,
// half-width kana included.
const std::string kNotLzs = "LZSファイルではありません";
// This one message holds a line break. In a batch the "kavo-tool: PATH: " prefix is expected once,
// before the first line, and the second line stands bare.
const std::string kLzsException = "わーお！LZS例外処理だぁ\n危険です！";
const std::string kOpenFailed = "ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。";

// The files in a folder by name, with their bytes.
using Files = std::map<std::string, std::vector<unsigned char>>;

// Comparing two of these maps with == checks names and contents at once: an extra file, a missing
// one or a single changed byte makes them unequal. That is how the tests show that nothing besides
// the expected files was left in a folder.
Files FilesIn(const std::string& folder) {
    Files files;
    for (const std::string& name : Listing(folder)) files[name] = ReadBytes(folder + "/" + name);
    return files;
}

// The names come out in the map's order, sorted by character, so expected lists must be written
// sorted too: "house.gltf" stands before "house_0.png" because '.' sorts before '_'.
std::vector<std::string> Names(const Files& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.first);
    return names;
}

// What the export library writes in this process for the same data, as
// folder/name.
void ExportInProcess(const std::vector<unsigned char>& data, const std::string& folder,
                     const std::string& name, const ExportSettings& settings = {},
                     std::optional<uint32_t> model = std::nullopt) {
    // An existing folder is accepted, so several calls can fill one reference folder, as the batch
    // tests do with one call for each good file.
    fs::create_directories(folder);
    const ParsedModel parsed(data);
    // A failed ASSERT returns from this helper only. The calling test goes on, and its folder
    // comparison then runs against an incomplete reference.
    ASSERT_NE(parsed.set, nullptr);
    // The name's extension chooses the format, just as OUT does for the tool. The result of
    // ExportFormatOf is dereferenced unchecked, so callers must pass a name with an extension it
    // knows.
    const QString path = QFile::decodeName((folder + "/" + name).c_str());
    QString error;
    ASSERT_TRUE(ExportModelSet(*parsed.set, settings, *ExportFormatOf(path), path, model, &error))
        << error.toStdString();
}

// Files of the load pipeline's failures.
std::vector<unsigned char> WrongHeader() { return {0x05, 0, 0, 0, 0x07, 'a', 'b', 'c'}; }
// Expected to get further than WrongHeader and end in kLzsException. The batch tests also use it
// as their file that does not load.
std::vector<unsigned char> EmptyStream() { return {0, 0, 0, 0}; }
// The compression is sound here and the fault lies in the model data inside: the section count is
// set to 0 before the data is built and packed. The expected message is "Offset error!".
std::vector<unsigned char> NoSections() {
    ModelData model = ColoredModel();
    model.sectionCount = 0;
    return LzsFile(BuildModelData(model));
}

// Model data of many kinds for the files of a batch: 1 to 3 objects, colours
// and corners that depend on n, a textured quad on the small image's layers
// for even n.
std::vector<unsigned char> VariedModel(int n) {
    // The result depends on n alone, so a test can call this once for the tool's input and again
    // for the reference and get equal data. The callers pass 0 to 23.
    ModelData model;
    for (int i = 0; i <= n % 3; ++i) {
        ObjectData object;
        // The size differs between files and between objects of one file, so outputs swapped
        // between inputs would show. The largest value used is 10 + 7 * 23 + 2 = 173, well within
        // int16_t.
        const int16_t size = static_cast<int16_t>(10 + 7 * n + i);
        object.vertices = {
            {0, 0, 0}, {size, 0, 0}, {0, size, 0}, {size, size, static_cast<int16_t>(i)}};
        // The cast wraps above 255, which is harmless as any colour will do: n = 7 and i = 0 give
        // 280, stored as 24.
        const uint8_t c = static_cast<uint8_t>(40 * n + i);
        // Each corner is a vertex index followed by three colour values. The quad below lists its
        // vertices as 0, 1, 3, 2, which walks round the edge of the square; 0, 1, 2, 3 would cross
        // it.
        object.coloredTriangles = {{{{{0, c, 0, 255}, {1, 0, c, 0}, {2, 9, 9, c}}}}};
        object.coloredQuads = {{{{{0, c, c, 0}, {1, 1, 2, 3}, {3, 4, 5, 6}, {2, 7, 8, c}}}}};
        if (n % 2 == 0) {
            // The last value picks the layer and alternates between 0 and 1 over the objects: n =
            // 2 has three objects, on layers 1, 0 and 1, while n = 0 has a single object on layer
            // 0.
            object.texturedQuads = {
                {{{{1, 0, 0}, {3, 8, 0}, {2, 8, 2}, {0, 0, 2}}}, (n / 2 + i) % 2}};
        }
        model.objects.push_back(object);
    }
    // The image section goes with the textured quads above, under the same condition, so that the
    // layers they name exist. Models with odd n have colours only.
    if (n % 2 == 0) model.sections = {BuildImageSection(SmallImage())};
    return BuildModelData(model);
}

// "exported DONE of TOTAL, FAILED failed", the progress line.
std::string Progress(int done, int total, int failed) {
    // The length of this text matters as well as its words: the terminal test blanks the line with
    // as many spaces as it has characters.
    return "exported " + std::to_string(done) + " of " + std::to_string(total) + ", " +
           std::to_string(failed) + " failed";
}

// Gives each test an input folder and an empty output folder below the fixture's own. The tool
// writes to one folder, ExportInProcess to another, and the test compares the two.
class ExportToolTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        // create_directory makes no parents, so the fixture's folder must exist by now; that is
        // why the base SetUp runs first.
        fs::create_directory(Path("in"));
        fs::create_directory(Path("out"));
    }

    std::string Out() const { return Path("out"); }
    // Not created by SetUp: ExportInProcess makes it on first use. The usage test relies on this
    // when it lists the whole test folder and expects no "reference" there.
    std::string Reference() const { return Path("reference"); }
};

// --- one file

struct SingleCase {
    // One run of the tool and what it must produce. The options are given twice, as text for the
    // tool in extra and as values for the library in settings and model, and the two must be kept
    // in step by hand.
    const char* name;
    // Called anew for the tool's input and for each reference export, so it must return the same
    // bytes every time. It gives unpacked model data; the test packs it for the tool.
    std::vector<unsigned char> (*data)();
    std::string out;                 // the name of OUT
    std::vector<std::string> extra;  // options
    ExportSettings settings;         // what the options ask of the library
    std::optional<uint32_t> model;
    // Sorted, as Names returns them. A layer's image keeps the number of its layer, so a model
    // that draws layers 0 and 2 gives crate_0.png and crate_2.png with no crate_1.png.
    std::vector<std::string> written;  // the names of the files in OUT's folder
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class ExportOneFileTest : public ExportToolTest,
                          public ::testing::WithParamInterface<SingleCase> {};

// Exit 0, nothing on either stream, and exactly the library's files; where
// options are given, their files differ from those without (so they reached
// the library).
TEST_P(ExportOneFileTest, WritesWhatTheLibraryWrites) {
    const SingleCase& c = GetParam();
    const std::string input = Write("in/model.LZS", LzsFile(c.data()));
    std::vector<std::string> args = {"export", input, Out() + "/" + c.out};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");

    // The library takes the unpacked data directly, while the tool had to unpack its input file
    // first. Equal results therefore cover the tool's loading as well as its writing.
    ExportInProcess(c.data(), Reference(), c.out, c.settings, c.model);
    const Files written = FilesIn(Out());
    EXPECT_EQ(Names(written), c.written);
    EXPECT_TRUE(written == FilesIn(Reference()));
    // Guards the case itself. If an option changed nothing for this data, the comparison above
    // would pass even with a tool that ignored the option. A third export with default settings
    // must therefore differ from what was written.
    if (!c.extra.empty()) {
        ExportInProcess(c.data(), Path("plain"), c.out);
        EXPECT_FALSE(written == FilesIn(Path("plain")));
    }
}

// Unpacked model data, as ExportInProcess needs it. SampleFile and ColoredFile further down are
// the packed forms, ready to be written to disk.
std::vector<unsigned char> Sample() { return SampleModelData(); }
std::vector<unsigned char> Colored() { return BuildModelData(ColoredModel()); }
std::vector<unsigned char> Small() { return BuildModelData(SmallModel()); }

// The two values in braces are the settings for --flat and --linear, in that order. The names
// become part of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportOneFileTest,
    ::testing::Values(
        SingleCase{"Glb", Sample, "house.glb", {}, {}, std::nullopt, {"house.glb"}},
        SingleCase{"Gltf",
                   Sample,
                   "house.gltf",
                   {},
                   {},
                   std::nullopt,
                   {"house.bin", "house.gltf", "house_0.png", "house_1.png", "house_2.png"}},
        SingleCase{"Obj",
                   Sample,
                   "house.obj",
                   {},
                   {},
                   std::nullopt,
                   {"house.mtl", "house.obj", "house_0.png", "house_1.png", "house_2.png"}},
        SingleCase{"ExtensionInCapitals", Sample, "HOUSE.GLB", {}, {}, std::nullopt, {"HOUSE.GLB"}},
        SingleCase{"DottedStem",
                   Small,
                   "small.v2.obj",
                   {},
                   {},
                   std::nullopt,
                   {"small.v2.mtl", "small.v2.obj", "small.v2_0.png", "small.v2_1.png"}},
        SingleCase{"ColoursOnly", Colored, "two.obj", {}, {}, std::nullopt, {"two.mtl", "two.obj"}},
        // Model 1 of the sample draws layers 0 and 2 only.
        SingleCase{"OneModel",
                   Sample,
                   "crate.gltf",
                   {"--model", "1"},
                   {},
                   1,
                   {"crate.bin", "crate.gltf", "crate_0.png", "crate_2.png"}},
        SingleCase{"LastModel", Colored, "two.glb", {"--model", "1"}, {}, 1, {"two.glb"}},
        SingleCase{
            "Flat", Colored, "two.glb", {"--flat"}, {true, false}, std::nullopt, {"two.glb"}},
        SingleCase{"Linear",
                   Sample,
                   "house.glb",
                   {"--linear"},
                   {false, true},
                   std::nullopt,
                   {"house.glb"}},
        SingleCase{"FlatLinearAndModel",
                   Sample,
                   "robot.gltf",
                   {"--linear", "--model", "2", "--flat"},
                   {true, true},
                   2,
                   {"robot.bin", "robot.gltf", "robot_1.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An old file at OUT is replaced; the input keeps its bytes.
TEST_F(ExportToolTest, ReplacesAnOldFile) {
    const std::string input = Write("in/house.LZS", SampleLzsFile());
    // Written under the very name the tool is to use. The comparison with the reference then
    // proves that the old text is gone and also that no backup or temporary file stays beside the
    // new one.
    WriteText(Out() + "/house.glb", "old contents");
    const ProcessResult result = RunTool({"export", input, Out() + "/house.glb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    ExportInProcess(SampleModelData(), Reference(), "house.glb");
    EXPECT_TRUE(FilesIn(Out()) == FilesIn(Reference()));
    EXPECT_EQ(ReadBytes(input), SampleLzsFile());
}

// --- usage errors: exit 2, the reason and the usage line, nothing written

TEST_F(ExportToolTest, UsageErrorsSayWhatIsWrong) {
    const std::string model = WriteModel("in/m.LZS", ColoredModel());
    WriteModel("in/M.LZS", ColoredModel());
    fs::create_directory(Path("other"));
    // Two files whose names differ only in the case of the extension, and which share their stem
    // with in/m.LZS. They give the table its clashes: across folders, and within one folder.
    WriteModel("other/m.LZS", ColoredModel());
    WriteModel("other/m.lzs", ColoredModel());
    // The test folder's path is known only at run time, so arguments and expected messages carry
    // tokens that are replaced by the same values in both.
    const Replacements tokens = {{"{M}", model},
                                 {"{OTHER}", Path("other")},
                                 {"{OUT}", Out()},
                                 {"{MISSING}", Path("missing")}};
    // In the clash cases each later file is reported against the first one with that output path:
    // M, OTHER, M gives two lines, both starting with M. A trailing slash on the folder is not
    // doubled in the message, so "{OUT}/" still gives {OUT}/m.obj.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"export"}, "kavo-tool: missing FILE\n"},
        {{"export", "{M}"}, "kavo-tool: missing OUT\n"},
        {{"export", "{M}", "{OUT}/a.glb", "{OUT}/b.glb"},
         "kavo-tool: extra argument {OUT}/b.glb\n"},
        {{"export", "{M}", "{OUT}/m.png"},
         "kavo-tool: {OUT}/m.png: not a .glb, .gltf or .obj file name\n"},
        {{"export", "{M}", "{OUT}/glb"},
         "kavo-tool: {OUT}/glb: not a .glb, .gltf or .obj file name\n"},
        {{"export", "{M}", "{OUT}/m.glb.txt"},
         "kavo-tool: {OUT}/m.glb.txt: not a .glb, .gltf or .obj file name\n"},
        {{"export", "{M}", "{OUT}/m.glb", "--format", "obj"},
         "kavo-tool: --format: only with --out-dir; OUT's extension names the format\n"},
        {{"export", "{M}", "{OUT}/m.glb", "--jobs", "2"},
         "kavo-tool: --jobs: only with --out-dir, for many files\n"},
        {{"export", "{M}", "{OUT}/m.glb", "--model", "x"},
         "kavo-tool: --model x: not a number from 0 to 2147483647\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--model", "-1"},
         "kavo-tool: --model -1: not a number from 0 to 2147483647\n"},
        {{"export", "{M}", "{OUT}/m.glb", "--frobnicate"},
         "kavo-tool: --frobnicate: unknown option\n"},
        {{"export", "{M}", "--out-dir"}, "kavo-tool: --out-dir: missing DIR\n"},
        {{"export", "--out-dir", "{OUT}"}, "kavo-tool: missing FILE\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--format", "png"},
         "kavo-tool: --format png: not glb, gltf or obj\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--format", "GLB"},
         "kavo-tool: --format GLB: not glb, gltf or obj\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--format", ".obj"},
         "kavo-tool: --format .obj: not glb, gltf or obj\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--jobs", "0"},
         "kavo-tool: --jobs 0: not a number from 1 to 1024\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--jobs", "1025"},
         "kavo-tool: --jobs 1025: not a number from 1 to 1024\n"},
        {{"export", "{M}", "--out-dir", "{OUT}", "--jobs", "all"},
         "kavo-tool: --jobs all: not a number from 1 to 1024\n"},
        // Files that would be written to one path: a stem twice, whatever
        // the extension, and one file named twice; also into a missing folder.
        {{"export", "{M}", "{OTHER}/m.LZS", "--out-dir", "{OUT}"},
         "kavo-tool: {M}, {OTHER}/m.LZS: both would be written as {OUT}/m.glb\n"},
        {{"export", "{OTHER}/m.LZS", "{OTHER}/m.lzs", "--out-dir", "{OUT}/", "--format", "obj"},
         "kavo-tool: {OTHER}/m.LZS, {OTHER}/m.lzs: both would be written as {OUT}/m.obj\n"},
        {{"export", "{M}", "{M}", "--out-dir", "{MISSING}"},
         "kavo-tool: {M}, {M}: both would be written as {MISSING}/m.glb\n"},
        {{"export", "{M}", "{OTHER}/m.LZS", "{M}", "--out-dir", "{OUT}", "--format", "gltf"},
         "kavo-tool: {M}, {OTHER}/m.LZS: both would be written as {OUT}/m.gltf\n"
         "kavo-tool: {M}, {M}: both would be written as {OUT}/m.gltf\n"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> args = Substitute(c.args, tokens);
        const ProcessResult result = RunTool(args);
        // The expected message is printed on failure because it identifies the case; the loop goes
        // on to the remaining cases.
        EXPECT_EQ(result.status, 2) << c.err;
        EXPECT_EQ(result.out, "") << c.err;
        EXPECT_EQ(result.err, Substitute(c.err, tokens) + kUsage);
    }
    // Checked once after all cases, since no usage error may write anything. The second listing
    // also shows that the folder named by {MISSING} was not created on the way to the error.
    EXPECT_EQ(Listing(Out()), std::vector<std::string>{});
    EXPECT_EQ(Listing(m_dir.string()), (std::vector<std::string>{"in", "other", "out"}));
}

// Stems are compared as the file system compares names: m and M are two.
TEST_F(ExportToolTest, StemsThatDifferInCaseAreTwoFiles) {
    // This needs a file system that tells case apart. On one that does not, the second write would
    // replace the first input, and both names would lead to one file.
    const std::string lower = WriteModel("in/m.LZS", ColoredModel());
    const std::string upper = WriteModel("in/M.LZS", SmallModel());
    const ProcessResult result = RunTool({"export", lower, upper, "--out-dir", Out()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The two inputs hold different models, so outputs written under each other's names would fail
    // the comparison.
    ExportInProcess(BuildModelData(ColoredModel()), Reference(), "m.glb");
    ExportInProcess(BuildModelData(SmallModel()), Reference(), "M.glb");
    EXPECT_EQ(Listing(Out()), (std::vector<std::string>{"M.glb", "m.glb"}));
    EXPECT_TRUE(FilesIn(Out()) == FilesIn(Reference()));
}

// --- files that do not load, or are refused before they are opened

struct LoadCase {
    // One input that cannot be exported. What is expected on standard error is split in two
    // because a batch adds a prefix to the load's messages but leaves the tool's own lines as they
    // are.
    const char* name;
    // Makes the input in folder; its path.
    std::string (*make)(const fs::path& folder);
    // Root may read a file whatever its permission bits say, so a case about permissions can only
    // fail as intended when the tool runs as another user.
    bool unprivileged;                  // as nobody when the test runs as root
    std::vector<std::string> messages;  // the load's, {IN} for the input's path
    std::string report;                 // kavo-tool's own lines after them
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// A free function, because the lambdas in the case tables capture nothing and receive only the
// folder. The string is built from a range, so zero bytes within the data are kept.
std::string WriteIn(const fs::path& folder, const std::string& name,
                    const std::vector<unsigned char>& bytes) {
    const std::string path = (folder / name).string();
    WriteText(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

class ExportLoadFailureTest : public ExportToolTest,
                              public ::testing::WithParamInterface<LoadCase> {
protected:
    // Every run here has a time limit. Opening a named pipe for reading normally waits for a
    // writer, and none ever comes, so a tool that tried it would otherwise hang the test instead
    // of failing it.
    ProcessResult Run(const std::vector<std::string>& args) const {
        ProcessOptions options;
        options.unprivileged = GetParam().unprivileged;
        options.timeoutSeconds = 20;
        return RunTool(args, options);
    }
};

// Alone, the load's messages exactly as the other commands show them; in a
// batch, the same texts with "kavo-tool: PATH: " before each message (once
// for a message of two lines), and good files around it written all the
// same. Exit 1 both ways, nothing written for the file.
TEST_P(ExportLoadFailureTest, ShowsTheLoadsMessagesAndWritesNothing) {
    const LoadCase& c = GetParam();
    const std::string input = c.make(Path("in"));
    // The tool may be running as another user, who must be able to write here. Otherwise the good
    // files of the batch would fail too, and the empty folder after the single run would prove
    // nothing.
    fs::permissions(Out(), fs::perms::all);
    const Replacements tokens = {{"{IN}", input}};
    // For a folder as input, alone holds the bare kOpenFailed line and then "kavo-tool: PATH: not
    // a regular file". inBatch differs only in the prefix on the first of these. The report has
    // its prefix already and is appended unchanged to both.
    std::string alone, inBatch;
    for (const std::string& message : c.messages) {
        alone += Substitute(message, tokens) + "\n";
        inBatch += "kavo-tool: " + input + ": " + Substitute(message, tokens) + "\n";
    }
    alone += Substitute(c.report, tokens);
    inBatch += Substitute(c.report, tokens);

    const ProcessResult single = Run({"export", input, Out() + "/bad.glb"});
    EXPECT_FALSE(single.timedOut);
    EXPECT_EQ(single.status, 1);
    EXPECT_EQ(single.out, "");
    EXPECT_EQ(single.err, alone);
    // This has to come before the batch run, which fills the same folder.
    EXPECT_EQ(Listing(Out()), std::vector<std::string>{});

    const std::string before = WriteIn(Path("in"), "before.LZS", LzsFile(Colored()));
    const std::string after = WriteIn(Path("in"), "after.LZS", SampleLzsFile());
    // The bad input stands between two good ones, so the test covers both a file taken before the
    // failure and one after it.
    const ProcessResult batch =
        Run({"export", before, input, after, "--out-dir", Out(), "--format", "gltf"});
    EXPECT_FALSE(batch.timedOut);
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    EXPECT_EQ(batch.err, inBatch);
    ExportInProcess(Colored(), Reference(), "before.gltf");
    ExportInProcess(SampleModelData(), Reference(), "after.gltf");
    // The reference holds only the files of the two good inputs, so anything written for the bad
    // one makes the folders differ.
    EXPECT_TRUE(FilesIn(Out()) == FilesIn(Reference())) << ::testing::PrintToString(Listing(Out()));
}

// The first three cases have contents that do not load. The others are decided by what lies at the
// path: nothing, an empty file, a folder, a pipe or a file that may not be read. The missing file
// gets a load message alone, the empty file a line of the tool alone, and the last three get both.
INSTANTIATE_TEST_SUITE_P(
    Files, ExportLoadFailureTest,
    ::testing::Values(
        LoadCase{"WrongHeader",
                 [](const fs::path& folder) { return WriteIn(folder, "bad.LZS", WrongHeader()); },
                 false,
                 {kNotLzs},
                 ""},
        LoadCase{"EmptyStream",
                 [](const fs::path& folder) { return WriteIn(folder, "bad.LZS", EmptyStream()); },
                 false,
                 {kLzsException},
                 ""},
        LoadCase{"NoSections",
                 [](const fs::path& folder) { return WriteIn(folder, "bad.LZS", NoSections()); },
                 false,
                 {"Offset error!"},
                 ""},
        LoadCase{"Missing",
                 [](const fs::path& folder) { return (folder / "bad.LZS").string(); },
                 false,
                 {"{IN} が見つかりません。"},
                 ""},
        LoadCase{"Empty",
                 [](const fs::path& folder) { return WriteIn(folder, "bad.LZS", {}); },
                 false,
                 {},
                 "kavo-tool: {IN}: empty file\n"},
        LoadCase{"Folder",
                 [](const fs::path& folder) {
                     fs::create_directory(folder / "bad.LZS");
                     return (folder / "bad.LZS").string();
                 },
                 false,
                 {kOpenFailed},
                 "kavo-tool: {IN}: not a regular file\n"},
        LoadCase{"NamedPipe",
                 [](const fs::path& folder) {
                     const std::string path = (folder / "bad.LZS").string();
                     // No process opens the pipe for writing, so an open that waited for one would
                     // last until the time limit.
                     mkfifo(path.c_str(), 0644);
                     return path;
                 },
                 false,
                 {kOpenFailed},
                 "kavo-tool: {IN}: not a regular file\n"},
        LoadCase{"Unreadable",
                 [](const fs::path& folder) {
                     // The other user needs to get through this folder to the file. With the
                     // folder open, the "Permission denied" expected here can only be about the
                     // file itself.
                     fs::permissions(folder, fs::perms::all);
                     const std::string path = WriteIn(folder, "bad.LZS", SampleLzsFile());
                     fs::permissions(path, fs::perms::none);
                     return path;
                 },
                 true,
                 {kOpenFailed},
                 "kavo-tool: {IN}: Permission denied\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --model applies to every file: one without that model fails for itself
// (exit 1, not a usage error), and the others are written.
TEST_F(ExportToolTest, AModelOutsideTheSetFailsThatFile) {
    // This file has 2 objects, numbered 0 and 1, so 2 is the first number outside it. The sample
    // does have a model 2, so in the batch the same option fails for one file and works for the
    // other.
    const std::string two = WriteModel("in/two.LZS", ColoredModel());
    const std::string house = Write("in/house.LZS", SampleLzsFile());
    const std::string report = "kavo-tool: " + two + ": no model 2 (the file has 2 objects)\n";
    const ProcessResult alone = RunTool({"export", two, Out() + "/two.glb", "--model", "2"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.err, report);
    EXPECT_EQ(Listing(Out()), std::vector<std::string>{});

    // The option stands before the files here and after them in the run above; both orders must be
    // accepted.
    const ProcessResult batch = RunTool({"export", "--model", "2", two, house, "--out-dir", Out()});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err, report);
    // Only house.glb goes into the reference, so the comparison also shows that nothing was
    // written for the other input.
    ExportInProcess(SampleModelData(), Reference(), "house.glb", {}, 2);
    EXPECT_TRUE(FilesIn(Out()) == FilesIn(Reference()));
}

// --- many files

class ExportBatchTest : public ExportToolTest, public ::testing::WithParamInterface<const char*> {};

// Five files of different kinds and one that does not load: the five are
// written as DIR/STEM.EXT, the library's files byte for byte; the bad one
// is reported with its name and the loader's message, and the status is 1.
// Standard error is no terminal here: no progress line.
TEST_P(ExportBatchTest, WritesTheGoodFilesAndReportsTheBadOne) {
    const std::string format = GetParam();
    std::vector<std::string> args = {"export"};
    std::string bad;
    for (int n = 0; n < 5; ++n) {
        // The bad file is slipped in before model2, as the third of six inputs, with good files on
        // both sides. It gets no reference export, so any output for it would show as an extra
        // file.
        if (n == 2) args.push_back(bad = Write("in/bad.LZS", EmptyStream()));
        const std::string stem = "model" + std::to_string(n);
        args.push_back(Write("in/" + stem + ".LZS", LzsFile(VariedModel(n))));
        ExportInProcess(VariedModel(n), Reference(), stem + "." + format);
    }
    args.insert(args.end(), {"--out-dir", Out(), "--format", format});
    const ProcessResult result = RunTool(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The whole of standard error is compared, so a stray progress line would fail here as well as
    // a wrong message.
    EXPECT_EQ(result.err, "kavo-tool: " + bad + ": " + kLzsException + "\n");
    EXPECT_TRUE(FilesIn(Out()) == FilesIn(Reference())) << ::testing::PrintToString(Listing(Out()));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportBatchTest, ::testing::Values("glb", "gltf", "obj"),
                         [](const auto& info) { return std::string(info.param); });

// One worker, eight, or one per core: the same files byte for byte, the
// exact status, and each failed file's block whole. One worker takes the
// files in order.
TEST_F(ExportToolTest, AnyNumberOfJobsWritesTheSameFiles) {
    // Files 5, 11, 17 and 23 do not load, the other 20 do. Each failure's expected text is
    // collected in input order, for the ordered check with one worker.
    std::vector<std::string> files;
    std::vector<std::string> blocks;
    for (int n = 0; n < 24; ++n) {
        const std::string name = "m" + std::to_string(n);
        if (n % 6 == 5) {
            files.push_back(Write("in/" + name + ".LZS", EmptyStream()));
            blocks.push_back("kavo-tool: " + files.back() + ": " + kLzsException + "\n");
        } else {
            files.push_back(Write("in/" + name + ".LZS", LzsFile(VariedModel(n))));
            ExportInProcess(VariedModel(n), Reference(), name + ".gltf");
        }
    }
    // The empty string stands for leaving --jobs out. It also makes the folder name plain "out",
    // which SetUp has already created, hence create_directories, which accepts that. Each run has
    // a folder of its own, so no run can pass on files left by another.
    for (const char* jobs : {"1", "8", ""}) {
        const std::string folder = Path(std::string("out") + jobs);
        fs::create_directories(folder);
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"--out-dir", folder, "--format", "gltf"});
        if (*jobs) args.insert(args.end(), {"--jobs", jobs});
        const ProcessResult result = RunTool(args);
        EXPECT_EQ(result.status, 1) << jobs;
        EXPECT_EQ(result.out, "") << jobs;
        std::string err = result.err;
        // Only one worker fixes the order of the blocks. With more, a later file may finish first,
        // so the check below disregards order.
        if (std::string(jobs) == "1") {
            std::string inOrder;
            for (const std::string& block : blocks) inOrder += block;
            EXPECT_EQ(err, inOrder);
        }
        // Each block must be found in one piece and is then cut out. If two threads mixed their
        // lines, the search would fail; if something were printed twice or added, it would be left
        // over and the text would not end up empty.
        for (const std::string& block : blocks) {
            const size_t at = err.find(block);
            // This must be an ASSERT: erase throws when given npos as its position.
            ASSERT_NE(at, std::string::npos) << jobs << ": " << block << " in " << result.err;
            err.erase(at, block.size());
        }
        EXPECT_EQ(err, "") << jobs;
        EXPECT_TRUE(FilesIn(folder) == FilesIn(Reference())) << jobs;
    }
}

// --- outputs that are inputs

struct Link {
    // A link made in the input folder. A hard link is a second name for the same file, while a
    // symbolic link leads there by path; in both cases comparing path names would not reveal that
    // the output is an input.
    const char* name;
    const char* target;  // the name of an input
    bool hard;
};

// All files of a case, inputs and outputs alike, lie in one folder, and after must list everything
// in it: inputs, links and whatever was really written. A refused export may add nothing, not even
// the side files whose own names were free.
struct SameFileCase {
    const char* name;
    std::vector<std::pair<const char*, std::vector<unsigned char> (*)()>> inputs;
    std::vector<Link> links;
    std::vector<std::string> args;  // {DIR}: the folder of the inputs
    int status;
    std::string err;
    std::vector<std::string> after;  // the names in {DIR} afterwards
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

// Packed, because the test writes these bytes to disk as they are.
std::vector<unsigned char> SampleFile() { return SampleLzsFile(); }
std::vector<unsigned char> ColoredFile() { return LzsFile(Colored()); }

class ExportSameFileTest : public ExportToolTest,
                           public ::testing::WithParamInterface<SameFileCase> {};

// A file the export would write (the main file or a side file) that is an
// input, also through a link, is refused before anything of that file is
// written; the inputs keep their bytes.
TEST_P(ExportSameFileTest, RefusesToWriteOverAnInput) {
    const SameFileCase& c = GetParam();
    const std::string folder = Path("in");
    // Keeps the original bytes so that they can be compared after the run.
    std::map<std::string, std::vector<unsigned char>> inputs;
    for (const auto& [name, data] : c.inputs) {
        inputs[name] = data();
        WriteIn(folder, name, inputs[name]);
    }
    // The inputs have to be written first: a hard link can only be made to a file that exists.
    for (const Link& link : c.links) {
        const fs::path target = fs::path(folder) / link.target;
        if (link.hard)
            fs::create_hard_link(target, fs::path(folder) / link.name);
        else
            fs::create_symlink(target, fs::path(folder) / link.name);
    }
    const Replacements tokens = {{"{DIR}", folder}};
    const ProcessResult result = RunTool(Substitute(c.args, tokens));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, Substitute(c.err, tokens));
    EXPECT_EQ(Listing(folder), c.after);
    // Read through the input's own name. Had the tool written through a link, the change would
    // show here even though the link's name differs.
    for (const auto& [name, bytes] : inputs)
        EXPECT_EQ(ReadBytes(folder + "/" + name), bytes) << name;
}

// Goes between the output's path and the input's. The two paths are equal when the clash is direct
// and differ when it comes through a link.
const std::string kSame = ": is the same file as the input ";

// In a batch only the clashing file is refused. m.LZS would write its layer 0 to m_0.png, another
// input, so it fails and leaves nothing, while m_0.png is itself exported to m_0.gltf and m_0.bin.
// With the symbolic link, a.glb is written and b.glb is refused because it leads to a.LZS.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ExportSameFileTest,
    ::testing::Values(SameFileCase{"OutIsTheInput",
                                   {{"m.glb", SampleFile}},
                                   {},
                                   {"export", "{DIR}/m.glb", "{DIR}/m.glb"},
                                   1,
                                   "kavo-tool: {DIR}/m.glb" + kSame + "{DIR}/m.glb\n",
                                   {"m.glb"}},
                      SameFileCase{"OutIsAHardLinkToTheInput",
                                   {{"m.LZS", SampleFile}},
                                   {{"h.glb", "m.LZS", true}},
                                   {"export", "{DIR}/m.LZS", "{DIR}/h.glb"},
                                   1,
                                   "kavo-tool: {DIR}/h.glb" + kSame + "{DIR}/m.LZS\n",
                                   {"h.glb", "m.LZS"}},
                      SameFileCase{"BufferIsTheInput",
                                   {{"m.bin", SampleFile}},
                                   {},
                                   {"export", "{DIR}/m.bin", "{DIR}/m.gltf"},
                                   1,
                                   "kavo-tool: {DIR}/m.bin" + kSame + "{DIR}/m.bin\n",
                                   {"m.bin"}},
                      SameFileCase{"LayerImageIsTheInput",
                                   {{"m_2.png", SampleFile}},
                                   {},
                                   {"export", "{DIR}/m_2.png", "{DIR}/m.obj"},
                                   1,
                                   "kavo-tool: {DIR}/m_2.png" + kSame + "{DIR}/m_2.png\n",
                                   {"m_2.png"}},
                      SameFileCase{"MaterialsAreTheInput",
                                   {{"m.mtl", SampleFile}},
                                   {},
                                   {"export", "{DIR}/m.mtl", "{DIR}/m.obj"},
                                   1,
                                   "kavo-tool: {DIR}/m.mtl" + kSame + "{DIR}/m.mtl\n",
                                   {"m.mtl"}},
                      // Model 1 of the sample draws layers 0 and 2: m_1.png is not written.
                      SameFileCase{"ALayerNotDrawnMayBeTheInput",
                                   {{"m_1.png", SampleFile}},
                                   {},
                                   {"export", "{DIR}/m_1.png", "{DIR}/m.gltf", "--model", "1"},
                                   0,
                                   "",
                                   {"m.bin", "m.gltf", "m_0.png", "m_1.png", "m_2.png"}},
                      SameFileCase{"BatchOutputIsTheInput",
                                   {{"m.glb", SampleFile}},
                                   {},
                                   {"export", "{DIR}/m.glb", "--out-dir", "{DIR}"},
                                   1,
                                   "kavo-tool: {DIR}/m.glb" + kSame + "{DIR}/m.glb\n",
                                   {"m.glb"}},
                      SameFileCase{"BatchLayerImageIsAnotherInput",
                                   {{"m.LZS", SampleFile}, {"m_0.png", ColoredFile}},
                                   {},
                                   {"export", "{DIR}/m.LZS", "{DIR}/m_0.png", "--out-dir", "{DIR}",
                                    "--format", "gltf"},
                                   1,
                                   "kavo-tool: {DIR}/m_0.png" + kSame + "{DIR}/m_0.png\n",
                                   {"m.LZS", "m_0.bin", "m_0.gltf", "m_0.png"}},
                      SameFileCase{"BatchOutputIsALinkToAnotherInput",
                                   {{"a.LZS", SampleFile}, {"b.LZS", ColoredFile}},
                                   {{"b.glb", "a.LZS", false}},
                                   {"export", "{DIR}/a.LZS", "{DIR}/b.LZS", "--out-dir", "{DIR}",
                                    "--jobs", "1"},
                                   1,
                                   "kavo-tool: {DIR}/b.glb" + kSame + "{DIR}/a.LZS\n",
                                   {"a.LZS", "a.glb", "b.LZS", "b.glb"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the progress line

// On a terminal a batch shows "exported DONE of TOTAL, F failed" on
// standard error, redrawn in place; a failed file's block is written over
// it, and the line drawn again below. A single file shows none.
TEST_F(ExportToolTest, ShowsProgressOnATerminalOnly) {
    const std::string good = Write("in/good.LZS", SampleLzsFile());
    const std::string bad = Write("in/bad.LZS", WrongHeader());
    const std::string other = WriteModel("in/other.LZS", ColoredModel());
    // How the line is wiped before a failure's block: back to the start, as many spaces as the
    // line has characters, here 25, and back again. Without the spaces, the end of the old line
    // would show behind a shorter message.
    const std::string cleared = "\r" + std::string(Progress(1, 3, 0).size(), ' ') + "\r";
    // In the first case the failed file counts as done: 1 of 3 is wiped, the block is printed,
    // then 2 of 3 with 1 failed appears. One worker is needed there to fix where the block falls.
    // The second case has no failures, so the counts come out the same whichever file finishes
    // first.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string shown;
    } cases[] = {
        {{"export", good, bad, other, "--out-dir", Out(), "--jobs", "1"},
         1,
         Progress(0, 3, 0) + "\r" + Progress(1, 3, 0) + cleared + "kavo-tool: " + bad + ": " +
             kNotLzs + "\n" + Progress(2, 3, 1) + "\r" + Progress(3, 3, 1) + "\n"},
        {{"export", good, other, "--out-dir", Out(), "--format", "obj"},
         0,
         Progress(0, 2, 0) + "\r" + Progress(1, 2, 0) + "\r" + Progress(2, 2, 0) + "\n"},
        {{"export", good, Out() + "/one.glb"}, 0, ""},
        {{"export", bad, Out() + "/one.glb"}, 1, kNotLzs + "\n"},
    };
    for (const auto& c : cases) {
        // Everything the terminal shows arrives in result.out, so the expected text is compared
        // there and not with result.err.
        const ProcessResult result = RunToolOnTerminal(c.args, 20);
        EXPECT_FALSE(result.timedOut) << c.args[2];
        EXPECT_EQ(result.status, c.status) << c.args[2];
        EXPECT_EQ(result.out, c.shown) << c.args[2];
    }
    // The same batch with standard error a file: the block alone.
    const ProcessResult notShown = RunTool({"export", good, bad, other, "--out-dir", Out()});
    EXPECT_EQ(notShown.status, 1);
    // One bad file gives one block, so this text is the same for any order of work and --jobs can
    // be left out.
    EXPECT_EQ(notShown.err, "kavo-tool: " + bad + ": " + kNotLzs + "\n");
}

}  // namespace
