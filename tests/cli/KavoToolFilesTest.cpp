// What kavo-tool reads and writes, the same in every command: an input that
// cannot be a model file is refused before anything opens it, with what is
// wrong; an output is written whole or not at all, never over an input, and
// a failed write names the path and the system's reason.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "ToolProcess.h"
#include "support/FullDisk.h"

namespace {

namespace fs = std::filesystem;
using namespace fixtures;

const std::string kOpenFailed = "ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。\n";
const std::string kOldContents = "old contents";
const std::string kTooLarge =
    ": too large: an LZS file the viewer loads holds at most 1272582898 bytes\n";

// --- inputs

// Every command, with {IN} for its input and {OUT} for what it writes.
const std::vector<std::vector<std::string>> kEveryCommand = {
    {"info", "{IN}"},
    {"dump", "{IN}"},
    {"textures", "{IN}", "{OUT}"},
    {"unpack", "{IN}", "{OUT}"},
    {"pack", "{IN}", "{OUT}"},
    {"render", "{IN}", "-o", "{OUT}"},
    {"thumbnail", "{IN}", "{OUT}"},
};

// render and thumbnail draw the placeholder cube for an input they refuse.
bool DrawsThePlaceholder(const std::string& command) {
    return command == "render" || command == "thumbnail";
}

struct InputCase {
    const char* name;
    // Makes the input in the test's folder; its path.
    std::string (*make)(const fs::path& folder);
    bool unprivileged;  // run as nobody when the test runs as root
    std::string err;    // {IN} stands for the input's path
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputRefusalTest : public ToolTest, public ::testing::WithParamInterface<InputCase> {};

// Each command refuses the input at once with the same text, writes
// nothing (render and thumbnail: the same cube as for a file that does not
// load) and exits with 1. A regression that opens a pipe would wait for a
// writer: the timeout turns that into a failure.
TEST_P(InputRefusalTest, EveryCommandRefusesTheInputTheSameWay) {
    const InputCase& c = GetParam();
    const std::string input = c.make(m_dir);
    // Outputs go to a folder that nobody may write in, as the cube needs.
    fs::create_directory(Path("out"));
    fs::permissions(Path("out"), fs::perms::all);
    const std::string notLzs = Write("out/not-lzs.LZS", {'n', 'o', 't'});

    for (const std::vector<std::string>& command : kEveryCommand) {
        const std::string out = Path("out/" + command[0] + ".out");
        ProcessOptions options;
        options.unprivileged = c.unprivileged;
        options.timeoutSeconds = 20;
        const ProcessResult result =
            RunTool(Substitute(command, {{"{IN}", input}, {"{OUT}", out}}), options);
        EXPECT_FALSE(result.timedOut) << command[0];
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_EQ(result.out, "") << command[0];
        EXPECT_EQ(result.err, Substitute(c.err, {{"{IN}", input}})) << command[0];
        if (DrawsThePlaceholder(command[0])) {
            const std::string cube = Path("out/" + command[0] + ".cube");
            RunTool(Substitute(command, {{"{IN}", notLzs}, {"{OUT}", cube}}), options);
            EXPECT_EQ(ReadBytes(out), ReadBytes(cube)) << command[0];
            EXPECT_FALSE(ReadBytes(cube).empty()) << command[0];
        } else {
            EXPECT_FALSE(fs::exists(out)) << command[0];
        }
    }
}

std::string ModelIn(const fs::path& folder, const std::string& name) {
    const std::string path = (folder / name).string();
    const std::vector<unsigned char> file = LzsFile(BuildModelData(SmallModel()));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputRefusalTest,
    ::testing::Values(
        InputCase{"Missing", [](const fs::path& folder) { return (folder / "none.LZS").string(); },
                  false, "{IN} が見つかりません。\n"},
        InputCase{"InMissingFolder",
                  [](const fs::path& folder) { return (folder / "none/model.LZS").string(); },
                  false, "{IN} が見つかりません。\n"},
        InputCase{"UnderAFile",
                  [](const fs::path& folder) { return ModelIn(folder, "model.LZS") + "/x"; }, false,
                  "{IN} が見つかりません。\n"},
        InputCase{"Folder",
                  [](const fs::path& folder) {
                      fs::create_directory(folder / "folder.LZS");
                      return (folder / "folder.LZS").string();
                  },
                  false, kOpenFailed + "kavo-tool: {IN}: not a regular file\n"},
        InputCase{"NamedPipe",
                  [](const fs::path& folder) {
                      const std::string path = (folder / "pipe.LZS").string();
                      mkfifo(path.c_str(), 0644);
                      return path;
                  },
                  false, kOpenFailed + "kavo-tool: {IN}: not a regular file\n"},
        InputCase{"EndlessDevice", [](const fs::path&) { return std::string("/dev/zero"); }, false,
                  kOpenFailed + "kavo-tool: {IN}: not a regular file\n"},
        InputCase{"Unreadable",
                  [](const fs::path& folder) {
                      const std::string path = ModelIn(folder, "model.LZS");
                      fs::permissions(path, fs::perms::none);
                      return path;
                  },
                  true, kOpenFailed + "kavo-tool: {IN}: Permission denied\n"},
        InputCase{"InUnreachableFolder",
                  [](const fs::path& folder) {
                      fs::create_directory(folder / "locked");
                      const std::string path = ModelIn(folder / "locked", "model.LZS");
                      fs::permissions(folder / "locked", fs::perms::none);
                      return path;
                  },
                  true, kOpenFailed + "kavo-tool: {IN}: Permission denied\n"},
        InputCase{"Empty",
                  [](const fs::path& folder) {
                      const std::string path = (folder / "empty.LZS").string();
                      std::ofstream{path};
                      return path;
                  },
                  false, "kavo-tool: {IN}: empty file\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// pack learns the size with stat before it reads a byte: a sparse file
// larger than an LZS file can hold is refused at once, also a 5 GiB one.
TEST_F(ToolTest, PackRefusesMoreThanAnLzsFileHolds) {
    for (const uintmax_t size : {uintmax_t{1272582899}, uintmax_t{5} << 30}) {
        const std::string raw = Path("sparse.bin");
        std::ofstream{raw};
        fs::resize_file(raw, size);
        const ProcessResult result = RunTool({"pack", raw, Path("out.LZS")});
        EXPECT_EQ(result.status, 1) << size;
        EXPECT_EQ(result.err, "kavo-tool: " + raw + kTooLarge) << size;
        EXPECT_FALSE(fs::exists(Path("out.LZS")));
    }
}

// At the limit the input is taken; with too little memory for it the
// allocation's failure is a message and exit status 1, not an abort.
TEST_F(ToolTest, PackOfTheLargestInputWithoutMemoryForItFails) {
    const std::string raw = Path("sparse.bin");
    std::ofstream{raw};
    fs::resize_file(raw, 1272582898);
    const ProcessResult result =
        RunProcess("/usr/bin/prlimit", {"--as=536870912", KAVO_TOOL, "pack", raw, Path("out.LZS")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kavo-tool: out of memory\n");
    EXPECT_FALSE(fs::exists(Path("out.LZS")));
}

// --- outputs

// Where the outputs of a case go: {PLACE}, a folder made for it.
enum class Place {
    Here,         // a folder of the test
    LinkToInput,  // holding small_0.png, a symbolic link to {IN}
    ReadOnly,     // that nobody may write in; the command runs as nobody when the test is root
    LockedFile,   // writable, but its old file is read-only; as nobody likewise
    FullDisk,     // a tiny tmpfs filled to the last byte
};

struct OutputCase {
    const char* name;
    Place place;
    const char* old;  // a file in {PLACE} that holds "old contents" before, or null
    // Tokens: {IN} a model file small.LZS, {RAW} some data, {HARDLINK} and
    // {SYMLINK} other names of {IN}, {DOTTED} {RAW} by a path through a
    // subfolder and "..", {PLACE}.
    std::vector<std::string> args;
    int status;
    std::string err;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// What a run left behind.
struct Outcome {
    ProcessResult result;
    std::vector<std::string> before, after;  // the names in {PLACE}
    std::string old;                         // the old file's bytes afterwards
};

class OutputFailureTest : public ToolTest, public ::testing::WithParamInterface<OutputCase> {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        m_input = Write("small.LZS", LzsFile(BuildModelData(SmallModel())));
        m_raw = Write("raw.bin", BuildModelData(SmallModel()));
        fs::create_hard_link(m_input, Path("hard.LZS"));
        fs::create_symlink(m_input, Path("soft.LZS"));
        fs::create_directory(Path("sub"));
        m_place = Path("place");
        fs::create_directory(m_place);
    }

    std::vector<std::pair<std::string, std::string>> Tokens() const {
        return {{"{IN}", m_input},
                {"{RAW}", m_raw},
                {"{HARDLINK}", Path("hard.LZS")},
                {"{SYMLINK}", Path("soft.LZS")},
                {"{DOTTED}", Path("sub/../raw.bin")},
                {"{PLACE}", m_place}};
    }

    // Makes the old file, runs the command with its outputs in the place.
    Outcome Run(const OutputCase& c, ProcessOptions options) const {
        Outcome outcome;
        const std::string old = c.old ? m_place + "/" + c.old : "";
        if (c.old) WriteText(old, kOldContents);
        if (c.place == Place::LinkToInput) fs::create_symlink(m_input, m_place + "/small_0.png");
        if (c.place == Place::ReadOnly) {
            // The old file itself may be written: only the folder is read-only.
            if (c.old)
                fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::group_write |
                                         fs::perms::others_read | fs::perms::others_write);
            fs::permissions(m_place, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        }
        if (c.place == Place::LockedFile) {
            fs::permissions(m_place, fs::perms::all);
            fs::permissions(old,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        if (c.place == Place::FullDisk) FillDisk();
        options.unprivileged = c.place == Place::ReadOnly || c.place == Place::LockedFile;
        outcome.before = Listing(m_place);
        outcome.result = RunTool(Substitute(c.args, Tokens()), options);
        outcome.after = Listing(m_place);
        if (c.old) outcome.old = ReadText(old);
        return outcome;
    }

    void FillDisk() const {
        const int fd = open((m_place + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::vector<char> block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }

    // Run on a tmpfs of 64 KiB mounted on the place, in a child process of
    // its own: the outcome comes back through files beside the place.
    Outcome RunOnFullDisk(const OutputCase& c) const {
        const std::string saved = Path("outcome");
        const int status = RunOnSmallDisk(m_place, 64 * 1024, [&](const std::string&) {
            const Outcome outcome = Run(c, {});
            WriteText(saved + ".err", outcome.result.err);
            WriteText(saved + ".before", Joined(outcome.before));
            WriteText(saved + ".after", Joined(outcome.after));
            WriteText(saved + ".old", outcome.old);
            return outcome.result.status < 0 ? 100 : outcome.result.status;
        });
        Outcome outcome;
        EXPECT_NE(status, -1) << "no user and mount namespace for a small tmpfs";
        outcome.result.status = status;
        outcome.result.err = ReadText(saved + ".err");
        outcome.before = {ReadText(saved + ".before")};
        outcome.after = {ReadText(saved + ".after")};
        outcome.old = ReadText(saved + ".old");
        return outcome;
    }

    static std::string Joined(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += name + "\n";
        return text;
    }

    std::string m_input, m_raw, m_place;
};

// The exit status and the report; no file in the place is added, removed or
// changed (no temporary file left, an old file keeps its bytes), and the
// inputs keep theirs.
TEST_P(OutputFailureTest, ReportsAndLeavesTheFilesAsTheyWere) {
    const OutputCase& c = GetParam();
    const std::vector<unsigned char> input = ReadBytes(m_input), raw = ReadBytes(m_raw);
    const Outcome outcome = c.place == Place::FullDisk ? RunOnFullDisk(c) : Run(c, {});
    EXPECT_EQ(outcome.result.status, c.status);
    EXPECT_EQ(outcome.result.err, Substitute(c.err, Tokens()));
    EXPECT_EQ(outcome.after, outcome.before);
    if (c.old) {
        EXPECT_EQ(outcome.old, kOldContents);
    }
    EXPECT_EQ(ReadBytes(m_input), input);
    EXPECT_EQ(ReadBytes(m_raw), raw);
}

const std::string kSameAsIn = ": is the same file as the input {IN}\n";
const std::string kNoFolder = ": No such file or directory\n";
const std::string kDenied = ": Permission denied\n";
const std::string kNoSpace = ": No space left on device\n";

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputFailureTest,
    ::testing::Values(
        // An output that is an input is refused before anything is read or written.
        OutputCase{"UnpackOverItsInput",
                   Place::Here,
                   nullptr,
                   {"unpack", "{IN}", "{IN}"},
                   1,
                   "kavo-tool: {IN}" + kSameAsIn},
        OutputCase{"PackOverItsInput",
                   Place::Here,
                   nullptr,
                   {"pack", "{RAW}", "{RAW}"},
                   1,
                   "kavo-tool: {RAW}: is the same file as the input {RAW}\n"},
        OutputCase{"RenderOverItsInput",
                   Place::Here,
                   nullptr,
                   {"render", "{IN}", "-o", "{IN}"},
                   1,
                   "kavo-tool: {IN}" + kSameAsIn},
        OutputCase{"ThumbnailOverItsInput",
                   Place::Here,
                   nullptr,
                   {"thumbnail", "{IN}", "{IN}"},
                   1,
                   "kavo-tool: {IN}" + kSameAsIn},
        OutputCase{"UnpackOverAHardLink",
                   Place::Here,
                   nullptr,
                   {"unpack", "{IN}", "{HARDLINK}"},
                   1,
                   "kavo-tool: {HARDLINK}" + kSameAsIn},
        OutputCase{"RenderOverASymbolicLink",
                   Place::Here,
                   nullptr,
                   {"render", "{IN}", "-o", "{SYMLINK}"},
                   1,
                   "kavo-tool: {SYMLINK}" + kSameAsIn},
        OutputCase{"PackOverADottedPath",
                   Place::Here,
                   nullptr,
                   {"pack", "{RAW}", "{DOTTED}"},
                   1,
                   "kavo-tool: {DOTTED}: is the same file as the input {RAW}\n"},
        OutputCase{"TexturesOverALinkToTheInput",
                   Place::LinkToInput,
                   nullptr,
                   {"textures", "{IN}", "{PLACE}"},
                   1,
                   "kavo-tool: {PLACE}/small_0.png" + kSameAsIn},
        OutputCase{"ExportOverALinkToTheInput",
                   Place::LinkToInput,
                   nullptr,
                   {"export", "{IN}", "{PLACE}/small.obj"},
                   1,
                   "kavo-tool: {PLACE}/small_0.png" + kSameAsIn},
        OutputCase{"ExportManyOverALinkToTheInput",
                   Place::LinkToInput,
                   nullptr,
                   {"export", "{IN}", "--out-dir", "{PLACE}", "--format", "gltf"},
                   1,
                   "kavo-tool: {PLACE}/small_0.png" + kSameAsIn},
        // Folders that are missing or are none; textures makes DIR, not its
        // parents; export --out-dir makes none and checks it before any file is read.
        OutputCase{"UnpackIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"unpack", "{IN}", "{PLACE}/no/out.bin"},
                   1,
                   "kavo-tool: {PLACE}/no/out.bin" + kNoFolder},
        OutputCase{"PackIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"pack", "{RAW}", "{PLACE}/no/out.LZS"},
                   1,
                   "kavo-tool: {PLACE}/no/out.LZS" + kNoFolder},
        OutputCase{"RenderIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"render", "{IN}", "-o", "{PLACE}/no/out.png"},
                   1,
                   "kavo-tool: {PLACE}/no/out.png" + kNoFolder},
        OutputCase{"ThumbnailIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"thumbnail", "{IN}", "{PLACE}/no/out.png"},
                   1,
                   "kavo-tool: {PLACE}/no/out.png" + kNoFolder},
        OutputCase{"TexturesMakeNoParentFolder",
                   Place::Here,
                   nullptr,
                   {"textures", "{IN}", "{PLACE}/no/dir"},
                   1,
                   "kavo-tool: {PLACE}/no/dir" + kNoFolder},
        OutputCase{"ExportIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"export", "{IN}", "{PLACE}/no/out.glb"},
                   1,
                   "kavo-tool: {PLACE}/no/out.glb" + kNoFolder},
        OutputCase{"ExportGltfIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"export", "{IN}", "{PLACE}/no/out.gltf"},
                   1,
                   "kavo-tool: {PLACE}/no/out.bin" + kNoFolder},
        OutputCase{"ExportManyIntoAMissingFolder",
                   Place::Here,
                   nullptr,
                   {"export", "{IN}", "{RAW}", "--out-dir", "{PLACE}/no"},
                   1,
                   "kavo-tool: {PLACE}/no" + kNoFolder},
        OutputCase{"ExportManyIntoAFile",
                   Place::Here,
                   "plain",
                   {"export", "{IN}", "--out-dir", "{PLACE}/plain"},
                   1,
                   "kavo-tool: {PLACE}/plain: Not a directory\n"},
        OutputCase{"TexturesIntoAFile",
                   Place::Here,
                   "plain",
                   {"textures", "{IN}", "{PLACE}/plain"},
                   1,
                   "kavo-tool: {PLACE}/plain: Not a directory\n"},
        OutputCase{"UnpackOntoAFolder",
                   Place::Here,
                   nullptr,
                   {"unpack", "{IN}", "{PLACE}"},
                   1,
                   "kavo-tool: {PLACE}: Is a directory\n"},
        // Devices are written directly, and their failure reported.
        OutputCase{"UnpackToDevFull",
                   Place::Here,
                   nullptr,
                   {"unpack", "{IN}", "/dev/full"},
                   1,
                   "kavo-tool: /dev/full" + kNoSpace},
        OutputCase{"PackToDevFull",
                   Place::Here,
                   nullptr,
                   {"pack", "{RAW}", "/dev/full"},
                   1,
                   "kavo-tool: /dev/full" + kNoSpace},
        OutputCase{"RenderToDevFull",
                   Place::Here,
                   nullptr,
                   {"render", "{IN}", "-o", "/dev/full"},
                   1,
                   "kavo-tool: /dev/full" + kNoSpace},
        OutputCase{"ThumbnailToDevFull",
                   Place::Here,
                   nullptr,
                   {"thumbnail", "{IN}", "/dev/full"},
                   1,
                   "kavo-tool: /dev/full" + kNoSpace},
        OutputCase{"UnpackToDevNull", Place::Here, nullptr, {"unpack", "{IN}", "/dev/null"}, 0, ""},
        // A folder the user may not write in, and a file the user may not write.
        OutputCase{"UnpackIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   nullptr,
                   {"unpack", "{IN}", "{PLACE}/out.bin"},
                   1,
                   "kavo-tool: {PLACE}/out.bin" + kDenied},
        OutputCase{"UnpackOverAFileInAReadOnlyFolder",
                   Place::ReadOnly,
                   "old.bin",
                   {"unpack", "{IN}", "{PLACE}/old.bin"},
                   1,
                   "kavo-tool: {PLACE}/old.bin" + kDenied},
        OutputCase{"PackIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "old.LZS",
                   {"pack", "{RAW}", "{PLACE}/old.LZS"},
                   1,
                   "kavo-tool: {PLACE}/old.LZS" + kDenied},
        OutputCase{"RenderIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "old.png",
                   {"render", "{IN}", "-o", "{PLACE}/old.png"},
                   1,
                   "kavo-tool: {PLACE}/old.png" + kDenied},
        OutputCase{"ThumbnailIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "old.png",
                   {"thumbnail", "{IN}", "{PLACE}/old.png"},
                   1,
                   "kavo-tool: {PLACE}/old.png" + kDenied},
        OutputCase{"TexturesIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "small_0.png",
                   {"textures", "{IN}", "{PLACE}"},
                   1,
                   "kavo-tool: {PLACE}/small_0.png" + kDenied},
        OutputCase{"TexturesFolderInAReadOnlyFolder",
                   Place::ReadOnly,
                   nullptr,
                   {"textures", "{IN}", "{PLACE}/dir"},
                   1,
                   "kavo-tool: {PLACE}/dir" + kDenied},
        OutputCase{"ExportIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "old.glb",
                   {"export", "{IN}", "{PLACE}/old.glb"},
                   1,
                   "kavo-tool: {PLACE}/old.glb" + kDenied},
        OutputCase{"ExportObjIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "small_0.png",
                   {"export", "{IN}", "{PLACE}/small.obj"},
                   1,
                   "kavo-tool: {PLACE}/small_0.png" + kDenied},
        OutputCase{"ExportManyIntoAReadOnlyFolder",
                   Place::ReadOnly,
                   "small.glb",
                   {"export", "{IN}", "{RAW}", "--out-dir", "{PLACE}"},
                   1,
                   "kavo-tool: {PLACE}" + kDenied},
        OutputCase{"ExportOverAReadOnlyFile",
                   Place::LockedFile,
                   "old.glb",
                   {"export", "{IN}", "{PLACE}/old.glb"},
                   1,
                   "kavo-tool: {PLACE}/old.glb" + kDenied},
        OutputCase{"UnpackOverAReadOnlyFile",
                   Place::LockedFile,
                   "old.bin",
                   {"unpack", "{IN}", "{PLACE}/old.bin"},
                   1,
                   "kavo-tool: {PLACE}/old.bin" + kDenied},
        // A full disk: the old file stays whole, no temporary file is left.
        OutputCase{"UnpackOnAFullDisk",
                   Place::FullDisk,
                   "old.bin",
                   {"unpack", "{IN}", "{PLACE}/old.bin"},
                   1,
                   "kavo-tool: {PLACE}/old.bin" + kNoSpace},
        OutputCase{"UnpackOfANewFileOnAFullDisk",
                   Place::FullDisk,
                   nullptr,
                   {"unpack", "{IN}", "{PLACE}/new.bin"},
                   1,
                   "kavo-tool: {PLACE}/new.bin" + kNoSpace},
        OutputCase{"PackOnAFullDisk",
                   Place::FullDisk,
                   "old.LZS",
                   {"pack", "{RAW}", "{PLACE}/old.LZS"},
                   1,
                   "kavo-tool: {PLACE}/old.LZS" + kNoSpace},
        OutputCase{"RenderOnAFullDisk",
                   Place::FullDisk,
                   "old.png",
                   {"render", "{IN}", "-o", "{PLACE}/old.png"},
                   1,
                   "kavo-tool: {PLACE}/old.png" + kNoSpace},
        OutputCase{"ThumbnailOnAFullDisk",
                   Place::FullDisk,
                   "old.png",
                   {"thumbnail", "{IN}", "{PLACE}/old.png"},
                   1,
                   "kavo-tool: {PLACE}/old.png" + kNoSpace},
        OutputCase{"TexturesOnAFullDisk",
                   Place::FullDisk,
                   "small_0.png",
                   {"textures", "{IN}", "{PLACE}"},
                   1,
                   "kavo-tool: {PLACE}/small_0.png" + kNoSpace},
        OutputCase{"ExportOnAFullDisk",
                   Place::FullDisk,
                   "old.glb",
                   {"export", "{IN}", "{PLACE}/old.glb"},
                   1,
                   "kavo-tool: {PLACE}/old.glb" + kNoSpace},
        OutputCase{"ExportOfANewGltfOnAFullDisk",
                   Place::FullDisk,
                   nullptr,
                   {"export", "{IN}", "{PLACE}/new.gltf"},
                   1,
                   "kavo-tool: {PLACE}/new.bin" + kNoSpace},
        // Each file fails for itself; one worker takes them in order.
        OutputCase{
            "ExportManyOnAFullDisk",
            Place::FullDisk,
            "small.glb",
            {"export", "{IN}", "{HARDLINK}", "--out-dir", "{PLACE}", "--jobs", "1"},
            1,
            "kavo-tool: {PLACE}/small.glb" + kNoSpace + "kavo-tool: {PLACE}/hard.glb" + kNoSpace}),
    [](const auto& info) { return std::string(info.param.name); });

// What goes to standard output is checked as a file is: lost text is a failure.
TEST_F(ToolTest, StandardOutputThatCannotBeWrittenFails) {
    const std::string model = WriteModel("small.LZS", SmallModel());
    const std::vector<std::vector<std::string>> commands = {{"info", model},
                                                            {"dump", model},
                                                            {"textures", model, Path("out")},
                                                            {"help"},
                                                            {"--version"}};
    for (const std::vector<std::string>& command : commands) {
        ProcessOptions options;
        options.standardOutput = "/dev/full";
        const ProcessResult result = RunTool(command, options);
        EXPECT_EQ(result.status, 1) << command[0];
        EXPECT_EQ(result.err, "kavo-tool: standard output: No space left on device\n")
            << command[0];
    }
}

}  // namespace
