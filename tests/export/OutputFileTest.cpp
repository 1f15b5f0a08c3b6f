/*
 * Checks on a real file system how whole files are written and how two paths are recognised as one
 * file. Each test works in its own temporary folder, prepares files there with plain standard
 * streams, calls the function under test and then reads back both the bytes and the folder's
 * listing. The listing matters as much as the bytes, since it shows any temporary file left
 * behind. Failures are provoked with a missing folder, a folder in the file's place, the device
 * /dev/full and a small disk that runs out of space.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/OutputFile.h"
#include "support/FullDisk.h"

namespace {

// A file that cannot be opened reads as an empty string, so compare with contents that are not
// empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement.
// Existing contents are replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

QString Q(const std::string& path) { return QFile::decodeName(path.c_str()); }

// The names in a folder.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

class OutputFileTest : public ::testing::Test {
protected:
    // Converts to the file system's encoding, which Q() turns back into a QString.
    std::string Path(const std::string& name) const {
        return QFile::encodeName(m_dir.filePath(QString::fromStdString(name))).toStdString();
    }
    QTemporaryDir m_dir;
};

TEST_F(OutputFileTest, WritesTheBytesAndReplacesAnOldFileWhole) {
    const std::string path = Path("out.bin");
    // The old file is far longer than the new one, so a write that did not replace it whole would
    // leave a tail of the letter o.
    WriteFile(path, std::string(10000, 'o'));
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // three of its eight bytes.
    const QByteArray bytes("new\0data", 8);
    QString reason;
    ASSERT_TRUE(WriteWholeFile(Q(path), bytes, &reason)) << reason.toStdString();
    EXPECT_EQ(ReadFile(path), std::string("new\0data", 8));
    EXPECT_EQ(Listing(m_dir.path().toStdString()), std::vector<std::string>{"out.bin"});
}

TEST_F(OutputFileTest, MissingFolderIsReportedAndNothingIsMade) {
    QString reason;
    EXPECT_FALSE(WriteWholeFile(Q(Path("missing/out.bin")), QByteArray("x"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(Listing(m_dir.path().toStdString()).empty());
}

// Refusals come with the system's reason, not QSaveFile's own words.
TEST_F(OutputFileTest, FolderIsNoFileToWrite) {
    std::filesystem::create_directory(Path("folder"));
    QString reason;
    EXPECT_FALSE(WriteWholeFile(Q(Path("folder")), QByteArray("x"), &reason));
    EXPECT_EQ(reason.toStdString(), "Is a directory");
    EXPECT_TRUE(std::filesystem::is_empty(Path("folder")));
}

TEST_F(OutputFileTest, DevicesAreWrittenDirectlyAndTheirFailureReported) {
    QString reason;
    // /dev/null accepts everything, while each write to /dev/full fails as if the disk were full.
    // Both are devices that must be written in place, not replaced by a new file.
    EXPECT_TRUE(WriteWholeFile(QStringLiteral("/dev/null"), QByteArray("x"), &reason));
    EXPECT_FALSE(WriteWholeFile(QStringLiteral("/dev/full"), QByteArray("x"), &reason));
    EXPECT_EQ(reason.toStdString(), "No space left on device");
}

// On a full disk the write fails with the system's reason, the old file keeps
// its bytes and no temporary file is left beside it.
TEST_F(OutputFileTest, FullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string folder = Path("disk");
    std::filesystem::create_directory(folder);
    // 256 KiB cannot fit on a disk of 64 KiB. Each return value from 1 to 4 marks the check that
    // failed, and 0 means that all held.
    const int result = fixtures::RunOnSmallDisk(folder, 64 * 1024, [](const std::string& dir) {
        const std::string path = dir + "/out.bin";
        WriteFile(path, "old contents");
        QString reason;
        if (WriteWholeFile(Q(path), QByteArray(256 * 1024, 'n'), &reason)) return 1;
        if (reason != QStringLiteral("No space left on device")) {
            std::fprintf(stderr, "reason: %s\n", qPrintable(reason));
            return 2;
        }
        if (ReadFile(path) != "old contents") return 3;
        if (Listing(dir) != std::vector<std::string>{"out.bin"}) return 4;
        return 0;
    });
    ASSERT_NE(result, -1) << "no user and mount namespace for a small tmpfs";
    EXPECT_EQ(result, 0);
}

TEST_F(OutputFileTest, SameFileIsFoundByInodeOrByCanonicalPath) {
    const std::string input = Path("model.LZS");
    WriteFile(input, "data");
    std::filesystem::create_hard_link(input, Path("hard.LZS"));
    std::filesystem::create_symlink(input, Path("soft.LZS"));
    // This folder must exist, or the path "sub/.." below would not resolve.
    std::filesystem::create_directory(Path("sub"));
    WriteFile(Path("other.LZS"), "data");
    // The hard link has a different canonical path but the same inode. The other file has equal
    // contents and is still a different file, and an output that does not exist yet cannot be the
    // input.
    const struct {
        std::string output;
        bool same;
    } cases[] = {
        {input, true},
        {Path("hard.LZS"), true},
        {Path("soft.LZS"), true},
        {Path("sub/../model.LZS"), true},
        {Path("other.LZS"), false},
        {Path("missing.glb"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSameFile(Q(input), Q(c.output)), c.same) << c.output;

    // An input that is not there yet compares by its canonical name.
    EXPECT_TRUE(IsSameFile(Q(Path("new.bin")), Q(Path("sub/../new.bin"))));
}

}  // namespace
