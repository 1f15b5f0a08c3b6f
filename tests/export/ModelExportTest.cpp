// The entry point: formats by extension, the object asked for, file names,
// failures reported as "PATH: reason" with the main file never left naming a
// missing side file, and exports running on several threads at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "ExportFixtures.h"
#include "export/ModelExport.h"
#include "support/FullDisk.h"
#include "support/ParsedModel.h"

namespace {

using namespace exportfx;

// Only the text after the last dot counts, in any case. "model.glb.txt" is therefore no model
// format, a bare "glb" has no extension, and a folder called "obj" says nothing about the file in
// it.
TEST(ExportFormatOfTest, TheExtensionNamesTheFormat) {
    const struct {
        const char* path;
        std::optional<ExportFormat> format;
    } cases[] = {
        {"model.glb", ExportFormat::Glb},
        {"/tmp/a.b/model.GLB", ExportFormat::Glb},
        {"model.gltf", ExportFormat::Gltf},
        {"model.GlTf", ExportFormat::Gltf},
        {"model.obj", ExportFormat::Obj},
        {"dir/MODEL.OBJ", ExportFormat::Obj},
        {"model.png", std::nullopt},
        {"model.glb.txt", std::nullopt},
        {"model", std::nullopt},
        {"glb", std::nullopt},
        {"model.gl", std::nullopt},
        {"obj/model", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportFormatOf(QString::fromUtf8(c.path)), c.format) << c.path;
    }
}

// Parses the sample set anew for each test and gives each test its own empty folder.
class ModelExportTest : public ::testing::Test {
protected:
    ModelExportTest() : m_sample(fixtures::SampleModelData()) {}

    const MODELSET& Sample() const { return *m_sample.set; }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The path must end in a known extension, because the format is dereferenced without a check.
    bool Export(const QString& path, QString* error,
                std::optional<uint32_t> model = std::nullopt) const {
        return ExportModelSet(Sample(), ExportSettings{}, *ExportFormatOf(path), path, model,
                              error);
    }

    QTemporaryDir m_dir;
    fixtures::ParsedModel m_sample;
};

TEST_F(ModelExportTest, AnObjectPastTheLastIsRefusedAndNothingWritten) {
    // A set with no models has no valid index at all, so even 0 is refused, and with a message of
    // its own.
    const MODELSET empty{};
    // Model 4 is the first index past the end of a set with models 0 to 3. 4294967295 is the
    // largest uint32_t and must be printed as such, not as -1. The name with "%2 %1" checks that
    // text looking like QString::arg placeholders comes through the message unchanged.
    const struct {
        const MODELSET* set;
        uint32_t model;
        const char* name;
        const char* reason;
    } cases[] = {
        {&Sample(), 4, "out.glb", "no model 4; the set has models 0 to 3"},
        {&Sample(), 4294967295u, "%2 %1.obj", "no model 4294967295; the set has models 0 to 3"},
        {&empty, 0, "out.gltf", "no model 0; the set has no models"},
    };
    for (const auto& c : cases) {
        const QString path = Path(QString::fromUtf8(c.name));
        QString error;
        EXPECT_FALSE(
            ExportModelSet(*c.set, ExportSettings{}, *ExportFormatOf(path), path, c.model, &error));
        EXPECT_EQ(error.toStdString(), path.toStdString() + ": " + c.reason);
    }
    EXPECT_EQ(Listing(m_dir.path()), std::vector<std::string>{});
}

// Every file goes beside the main one, named after its stem; names that need
// it are percent-encoded in the glTF and still load.
TEST_F(ModelExportTest, StemsWithSpacesAndDotsNameTheSideFiles) {
    QString error;
    // Both exports share one folder and one stem, "my house.v2", since only the last extension is
    // cut off. Their images have the same names, so the OBJ export writes over those of the glTF
    // and seven files remain.
    ASSERT_TRUE(Export(Path(QStringLiteral("my house.v2.gltf")), &error)) << error.toStdString();
    ASSERT_TRUE(Export(Path(QStringLiteral("my house.v2.obj")), &error)) << error.toStdString();
    EXPECT_EQ(Listing(m_dir.path()),
              (std::vector<std::string>{"my house.v2.bin", "my house.v2.gltf", "my house.v2.mtl",
                                        "my house.v2.obj", "my house.v2_0.png", "my house.v2_1.png",
                                        "my house.v2_2.png"}));
    // The space is written as %20 in the JSON while the file on disk keeps a real space.
    const QJsonObject json = GltfJson(Path(QStringLiteral("my house.v2.gltf")));
    EXPECT_EQ(json[QStringLiteral("buffers")][0][QStringLiteral("uri")].toString(),
              QStringLiteral("my%20house.v2.bin"));
    EXPECT_EQ(json[QStringLiteral("images")][0][QStringLiteral("uri")].toString(),
              QStringLiteral("my%20house.v2_0.png"));
    // Loading the file again shows that the encoded names lead back to the files on disk.
    const tinygltf::Model model = LoadGltf(Path(QStringLiteral("my house.v2.gltf")));
    EXPECT_TRUE(SameDrawing(GltfDrawing(model), AsTriangles(ExpectedDrawing(Sample(), false))));
    // OBJ has no such encoding: the mtllib line must hold the name with its plain space.
    EXPECT_EQ(ReadObj(ReadBytes(Path(QStringLiteral("my house.v2.obj")))).mtllibs,
              std::vector<std::string>{"my house.v2.mtl"});
}

TEST_F(ModelExportTest, AMissingFolderNamesTheFirstFileThatFailed) {
    const QString folder = Path(QStringLiteral("missing/"));
    // The file named in the error shows which one is written first: the buffer for glTF, the first
    // image for OBJ, and the single file itself for GLB.
    const struct {
        const char* name;
        const char* failing;
    } cases[] = {
        {"out.glb", "out.glb"},
        {"out.gltf", "out.bin"},
        {"out.obj", "out_0.png"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(Export(folder + QString::fromUtf8(c.name), &error));
        EXPECT_EQ(error.toStdString(), (folder + QString::fromUtf8(c.failing)).toStdString() +
                                           ": No such file or directory");
    }
    // The missing folder must not have been created along the way either.
    EXPECT_EQ(Listing(m_dir.path()), std::vector<std::string>{});
}

// A folder standing where a side file goes: the export stops there, and the
// main file is not written, so it never names a file that is not there.
TEST_F(ModelExportTest, ASideFileThatCannotBeWrittenLeavesNoMainFile) {
    // The last column lists what is complete before the blocked file is reached, which fixes the
    // order of writing. For glTF it is the buffer, then the images; for OBJ the images, then the
    // material file. The main file comes last in both, so a change of that order breaks this
    // table.
    const struct {
        const char* main;
        const char* blocked;
        std::vector<std::string> written;
    } cases[] = {
        {"a.gltf", "a.bin", {}},
        {"b.gltf", "b_1.png", {"b.bin", "b_0.png"}},
        {"c.obj", "c_0.png", {}},
        {"d.obj", "d.mtl", {"d_0.png", "d_1.png", "d_2.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main);
        // Each case needs a fresh folder, because side files written before the failure stay
        // behind and would show up in the next listing.
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QString::fromUtf8(c.blocked));
        // A folder in the file's place blocks the write whatever rights the test runs with, which
        // taking away write permission would not do for root.
        ASSERT_TRUE(QDir().mkdir(blocked));
        QString error;
        EXPECT_FALSE(ExportModelSet(Sample(), ExportSettings{},
                                    *ExportFormatOf(QString::fromUtf8(c.main)),
                                    dir.filePath(QString::fromUtf8(c.main)), std::nullopt, &error));
        EXPECT_TRUE(error.startsWith(blocked + QStringLiteral(": "))) << error.toStdString();
        // The 2 stands for the colon and the space, so some reason must follow them. Its wording
        // is left open here.
        EXPECT_GT(error.size(), blocked.size() + 2);
        std::vector<std::string> files = c.written;
        // The blocking folder is itself an entry in the listing, so it joins the expected names.
        files.push_back(c.blocked);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(Listing(dir.path()), files);
    }
}

// On a full disk the export fails with the system's reason and a main file
// already there keeps its bytes.
TEST_F(ModelExportTest, AFullDiskKeepsTheOldMainFile) {
    const QString disk = Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(disk));
    fixtures::ParsedModel many(fixtures::BuildModelData(ManyObjectSet()));
    ASSERT_NE(many.set, nullptr);
    // The lambda reports through its return value and stderr: 0 when all is well, otherwise the
    // number of failed checks, or 100 when the old file could not be set up. A result of -1 means
    // that the small disk was not available.
    const int result = fixtures::RunOnSmallDisk(
        QFile::encodeName(disk).toStdString(), 32 * 1024, [&](const std::string& folder) {
            // GLB fails on its only file and glTF already on its buffer. For OBJ the main file
            // itself is the one that fails, so whatever is written before it must still fit on the
            // disk.
            const struct {
                const char* main;
                const char* failing;
            } cases[] = {
                {"many.glb", "many.glb"}, {"many.gltf", "many.bin"}, {"many.obj", "many.obj"}};
            int failures = 0;
            for (const auto& c : cases) {
                const QString main = QFile::decodeName(folder.c_str()) + '/' + c.main;
                // Puts a main file of nine bytes in place first, so that the check after the
                // failed export can tell whether it was touched.
                QFile old(main);
                if (!old.open(QIODevice::WriteOnly) || old.write("old bytes") != 9) return 100;
                old.close();
                QString error;
                if (ExportModelSet(*many.set, ExportSettings{}, *ExportFormatOf(main), main,
                                   std::nullopt, &error)) {
                    ++failures;
                    std::fprintf(stderr, "%s: written on a full disk\n", c.main);
                }
                const QString expected = QFile::decodeName(folder.c_str()) + '/' + c.failing +
                                         QStringLiteral(": No space left on device");
                if (error != expected) {
                    ++failures;
                    std::fprintf(stderr, "%s: error \"%s\"\n", c.main, qPrintable(error));
                }
                if (ReadBytes(main) != "old bytes") {
                    ++failures;
                    std::fprintf(stderr, "%s: the old file changed\n", c.main);
                }
                // Clears away what the failed export left, so that the next case starts with the
                // whole disk free. This has to come after the checks, which read the old file.
                for (const QString& name :
                     QDir(QFile::decodeName(folder.c_str())).entryList(QDir::Files)) {
                    if (name != QLatin1String(c.main))
                        QFile::remove(QFile::decodeName(folder.c_str()) + '/' + name);
                }
                QFile::remove(main);
            }
            return failures;
        });
    ASSERT_NE(result, -1) << "no user and mount namespace for a small tmpfs";
    EXPECT_EQ(result, 0);
}

// One export per thread, as a batch export runs them: each gives the bytes a
// lone export gives.
TEST_F(ModelExportTest, ExportsOnSeveralThreadsAtOnceGiveTheSameBytes) {
    fixtures::ParsedModel mixed(fixtures::BuildModelData(MixedSet()));
    ASSERT_NE(mixed.set, nullptr);
    const std::vector<QString> names{"a.glb", "a.gltf", "a.obj", "b.glb", "b.gltf", "b.obj"};
    // Names starting with "a" export the sample and the others the mixed set, so threads work on
    // one shared set as well as on different ones.
    const auto setFor = [&](const QString& name) -> const MODELSET& {
        return name.startsWith('a') ? Sample() : *mixed.set;
    };
    const auto exportTo = [&](const QString& folder, const QString& name) {
        QString error;
        const QString path = folder + '/' + name;
        return ExportModelSet(setFor(name), ExportSettings{true, true}, *ExportFormatOf(path), path,
                              std::nullopt, &error);
    };
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("alone"))));
    // The lone exports run to the end before any thread starts. Their files are the reference for
    // all rounds.
    for (const QString& name : names) ASSERT_TRUE(exportTo(Path(QStringLiteral("alone")), name));

    constexpr int kRounds = 4;
    std::vector<std::thread> threads;
    // Uses char because each element is then a separate memory location, which threads may write
    // without a lock. A vector<bool> packs its flags into shared words, and neighbouring writes
    // would race.
    std::vector<char> done(kRounds * names.size(), 0);
    for (int round = 0; round < kRounds; ++round) {
        const QString folder = Path(QStringLiteral("round%1").arg(round));
        // The folder has to be there before the threads start, as an export does not create it.
        ASSERT_TRUE(QDir().mkdir(folder));
        for (size_t i = 0; i < names.size(); ++i) {
            // The folder and the two indices are copied because they change or end with the loops.
            // The rest is captured by reference and outlives the threads, which are joined below.
            threads.emplace_back([&, folder, i, round] {
                // Each export has its own slot: with six names, round 2 and name 3 use 2 * 6 + 3 =
                // 15 of 24.
                done[round * names.size() + i] = exportTo(folder, names[i]) ? 1 : 0;
            });
        }
    }
    // All threads must have ended before the flags and files are read.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), static_cast<long>(done.size()));

    const std::vector<std::string> files = Listing(Path(QStringLiteral("alone")));
    for (int round = 0; round < kRounds; ++round) {
        const QString folder = Path(QStringLiteral("round%1").arg(round));
        ASSERT_EQ(Listing(folder), files);
        for (const std::string& file : files) {
            const QString name = QString::fromStdString(file);
            // The rounds differ only in their folder. Side files are named without it, so even the
            // glTF and OBJ text must match byte for byte.
            EXPECT_EQ(ReadBytes(folder + '/' + name),
                      ReadBytes(Path(QStringLiteral("alone/")) + name))
                << "round " << round << ": " << file;
        }
    }
}

}  // namespace
