// The document: its states and messages after each kind of load, the
// framework's open step, the temporary name and the busy cursor.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "doc/KavoDoc.h"
#include "doc/TempFileName.h"
#include "lzs/LzsEncoder.h"
#include "platform/Message.h"
#include "platform/Strings.h"
#include "support/ModelDataBuilder.h"
#include "support/RecordingDocHost.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using fixtures::Events;

using fixtures::kBeginWaitCursor;
using fixtures::kEndWaitCursor;
using fixtures::RecordingDocHost;
using fixtures::Shown;

// Objects of varied numbers, so that the data does not compress below a
// third of its size (such files do not load).
fixtures::ObjectData VariedObject(uint32_t seed) {
    // Each call advances seed, wrapping at 32 bits, and returns its upper half, because the low
    // bits of such a generator repeat after short periods. Seed 1 becomes 1103527590 and gives
    // 16838.
    auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 16; };
    fixtures::ObjectData object;
    for (int i = 0; i < 12; ++i) {
        object.vertices.push_back({static_cast<int16_t>(next()), static_cast<int16_t>(next()),
                                   static_cast<int16_t>(next())});
    }
    for (int t = 0; t < 6; ++t) {
        fixtures::ColoredTriangle triangle;
        for (fixtures::ColoredCorner& corner : triangle.corners) {
            // The index is taken modulo 12 to stay within the 12 vertices made above; change both
            // numbers together.
            corner = {static_cast<int>(next() % 12), static_cast<uint8_t>(next()),
                      static_cast<uint8_t>(next()), static_cast<uint8_t>(next())};
        }
        object.coloredTriangles.push_back(triangle);
    }
    return object;
}

fixtures::ModelData Model(int objects) {
    fixtures::ModelData model;
    for (int i = 0; i < objects; ++i) {
        // Seeds start at 1 and differ per object, so the objects do not repeat each other and
        // model sizes share their leading objects.
        model.objects.push_back(VariedObject(static_cast<uint32_t>(i + 1)));
    }
    return model;
}

Bytes LzsFileOf(const Bytes& data) { return MakeLzsFile(data.data(), data.size()); }
Bytes LzsFileOf(const fixtures::ModelData& model) {
    return LzsFileOf(fixtures::BuildModelData(model));
}

// An LZS file whose stream expands to exactly 3 x the file length plus
// extra bytes: data (zero-padded to whole groups of 8 literals), then matches
// that repeat the last byte written.
Bytes FileExpandingTo3xLengthPlus(Bytes data, int extra) {
    // Whole groups let each flag byte be a plain 0xFF, with no group mixing literals and matches.
    data.resize((data.size() + 7) / 8 * 8, 0);
    // Eight literals cost nine file bytes, the extra one being their flag byte.
    const size_t literalBytes = data.size() / 8 * 9;
    size_t matches = 1;
    size_t matchOutput = 0;
    // Looks for the smallest number of matches that can produce the missing output, at 3 to 18
    // bytes each. One more match lengthens the file by 2 or 3 bytes, so it asks for 6 to 9 more
    // output bytes but can supply 18, and the search ends. With 16 data bytes and extra 0, 4
    // matches would need 77 bytes and reach 72; 5 give a 33-byte file and need 83 of a possible
    // 90.
    for (;; ++matches) {
        const size_t length = 4 + literalBytes + 2 * matches + (matches + 7) / 8;
        matchOutput = 3 * length + extra - data.size();
        if (matchOutput >= 3 * matches && matchOutput <= 18 * matches) break;
    }
    // Room for the header, which is filled in last, when the payload size is known.
    Bytes file(4, 0);
    for (size_t i = 0; i < data.size(); i += 8) {
        file.push_back(0xFF);
        file.insert(file.end(), data.begin() + i, data.begin() + i + 8);
    }
    size_t written = data.size();
    // Handed out greedily below. In the 16-byte example 83 - 15 = 68 bytes remain, giving four
    // matches of 18 and one of 11.
    size_t rest = matchOutput - 3 * matches;  // beyond the minimum of 3 per match
    for (size_t i = 0; i < matches; ++i) {
        // A clear flag bit marks a match, so one zero byte covers the next eight.
        if (i % 8 == 0) file.push_back(0x00);
        const size_t length = 3 + std::min<size_t>(15, rest);
        rest -= length - 3;
        // Matches name a place in a 4096-byte ring that is filled from 4078 on. This is the place
        // of the last byte written, so the match overlaps its own output and repeats that byte.
        // After 16 bytes it is 4093.
        const unsigned position = (4078 + written - 1) % 4096;
        file.push_back(position & 0xFF);
        // The upper four bits of the position share this byte with the length less 3. Position
        // 4093 (0xFFD) and length 18 are stored as FD FF.
        file.push_back(((position >> 4) & 0xF0) | (length - 3));
        written += length;
    }
    const uint32_t payload = static_cast<uint32_t>(file.size() - 4);
    for (int i = 0; i < 4; ++i) file[i] = payload >> (8 * i) & 0xFF;
    return file;
}

class KavoDocTest : public ::testing::Test {
protected:
    KavoDocTest() {
        // A writable array, because mkdtemp replaces the X characters in place. Each test gets a
        // folder of its own.
        char pattern[] = "/tmp/kavo-doc-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_previousSink =
            SetMessageSink([this](const std::string& text) { events.push_back(Shown(text)); });
    }
    ~KavoDocTest() override {
        // The sink holds a pointer to this fixture and must not outlive it.
        SetMessageSink(m_previousSink);
        fs::remove_all(m_dir);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const Bytes& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a caller opens it.
        std::ofstream(PathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return PathOf(name);
    }

    // Opens as File Open does and returns what the user saw meanwhile.
    Events Open(const std::string& path, int expectedResult = 1) {
        // Drops what earlier opens recorded, so the returned list belongs to this open alone.
        events.clear();
        EXPECT_EQ(doc.OnOpenDocument(path), expectedResult) << path;
        // Holds after success and failure alike: the expanded data does not stay with the document
        // once an open returns.
        EXPECT_EQ(doc.m_pBuffer, nullptr);
        return events;
    }

    // The document as the view would leave it after drawing model 1 of the
    // first file.
    void LoadFirstFile() {
        ASSERT_EQ(Open(Write("first.LZS", LzsFileOf(Model(2)))),
                  (Events{kBeginWaitCursor, kEndWaitCursor}));
        ASSERT_NE(doc.m_pModelSet, nullptr);
        // Index and flag get values that a completed load does not leave, so a later check can
        // tell a field that was reset from one that was not touched.
        doc.m_nModelIndex = 1;
        doc.m_bListsBuilt = 1;
    }

    // The order of these three matters: the host is built on events and the document on the host,
    // so each must exist before the next and be destroyed after it.
    Events events;
    RecordingDocHost host{events};
    CKavoDoc doc{host};

private:
    fs::path m_dir;
    MessageSink m_previousSink;
};

TEST_F(KavoDocTest, StartsEmpty) {
    EXPECT_EQ(doc.m_pModelSet, nullptr);
    // The decoder and the parser exist from construction on, before any file is opened.
    EXPECT_NE(doc.m_pDecoder, nullptr);
    EXPECT_NE(doc.m_pParser, nullptr);
    EXPECT_EQ(doc.m_pBuffer, nullptr);
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(doc.m_strFileName, "");
    EXPECT_EQ(doc.m_bModelLoaded, 0);
    EXPECT_EQ(doc.m_bListsBuilt, 0);
}

TEST_F(KavoDocTest, ValidFileLoadsUnderTheBusyCursor) {
    const Bytes file = LzsFileOf(Model(2));
    EXPECT_EQ(Open(Write("model.LZS", file)), (Events{kBeginWaitCursor, kEndWaitCursor}));
    ASSERT_NE(doc.m_pModelSet, nullptr);
    EXPECT_EQ(doc.m_pModelSet->nObjects, 2u);
    EXPECT_EQ(doc.m_pModelSet->pObjects[1].nVertices, 12);
    EXPECT_EQ(doc.m_pModelSet->pObjects[1].nColorTris, 6);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
    // A fresh load leaves this at 0, since the view has not drawn the new set yet.
    EXPECT_EQ(doc.m_bListsBuilt, 0);
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(doc.m_strFileName, "model.LZS");
    // The length is that of the compressed file, not of the expanded data.
    EXPECT_EQ(doc.m_dwFileLength, file.size());
}

TEST_F(KavoDocTest, SecondValidFileReplacesTheFirst) {
    LoadFirstFile();
    EXPECT_EQ(Open(Write("second.LZS", LzsFileOf(Model(3)))),
              (Events{kBeginWaitCursor, kEndWaitCursor}));
    ASSERT_NE(doc.m_pModelSet, nullptr);
    EXPECT_EQ(doc.m_pModelSet->nObjects, 3u);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
    // LoadFirstFile set the flag and the index to 1, so the zeros here show that the second load
    // reset them.
    EXPECT_EQ(doc.m_bListsBuilt, 0);
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(doc.m_strFileName, "second.LZS");
}

TEST_F(KavoDocTest, DataOfExactly3xTheFileLengthLoads) {
    // The limit is inclusive: three times the length still loads, while one byte more is a row of
    // kFailingLoads.
    const Bytes file = FileExpandingTo3xLengthPlus(fixtures::BuildModelData(Model(2)), 0);
    const std::string path = Write("full.LZS", file);
    {
        // The fixture itself: its stream expands to exactly 3 x its length.
        FILE* stream = std::fopen(path.c_str(), "rb");
        // Decode starts at the stream itself, so the 4-byte header has to be skipped first.
        std::fseek(stream, 4, SEEK_SET);
        // Room for four times the length, so a stream that ran past three times would show in the
        // count and not be cut off by the capacity.
        std::vector<unsigned char> out(4 * file.size());
        EXPECT_EQ(CLzsDecoder().Decode(stream, out.data(), static_cast<unsigned>(out.size())),
                  3 * file.size());
        std::fclose(stream);
    }
    EXPECT_EQ(Open(path), (Events{kBeginWaitCursor, kEndWaitCursor}));
    ASSERT_NE(doc.m_pModelSet, nullptr);
    EXPECT_EQ(doc.m_pModelSet->nObjects, 2u);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
}

// What a failing load shows, and what it leaves, in an empty document and
// after a first file was loaded and shown at model 1.
struct FailingLoad {
    const char* name;
    // A function, so the file is built when a test runs and not while the static table is
    // initialised.
    std::function<Bytes()> file;
    Events events;  // messages in order, with the cursor calls
    // Decides the model index afterwards: a load that got this far resets it to 0, one refused
    // earlier leaves it alone.
    bool decoded;   // the load got past the container rule
    // Applies to a document that already held a set. An empty document has no set after any of
    // these loads.
    bool setKept;   // else no set is left
    // The flag expected after an earlier good load. A 1 here does not mean that the bad file
    // loaded.
    int modelLoaded;
    int listsBuilt;  // when it was 1 before
};

void PrintTo(const FailingLoad& load, std::ostream* os) { *os << load.name; }

Bytes WithHeaderOffBy(int delta) {
    Bytes file = LzsFileOf(Model(1));
    // Changing the low byte alone is enough. Even if it wraps, the header no longer equals the
    // file length less 4.
    file[0] = static_cast<unsigned char>(file[0] + delta);
    return file;
}

fixtures::ModelData WithFirstSectionOffset(uint32_t offset) {
    fixtures::ModelData model = Model(1);
    model.firstSectionOffset = offset;
    return model;
}

fixtures::ModelData WithTable(std::vector<fixtures::TableEntry> table, int objects) {
    fixtures::ModelData model = Model(objects);
    // Replaces the table while the objects stay as built, so the entries can disagree with them.
    model.table = std::move(table);
    return model;
}

// The rows fall into four groups by what survives. A header mismatch leaves set and flags alone. A
// failed expansion clears the loaded flag but keeps the set, and its message follows the end of
// the busy cursor. The first two parser errors keep set and loaded flag but clear the lists flag,
// and the last one drops the set. Parser messages appear while the cursor is still busy.
const FailingLoad kFailingLoads[] = {
    {"HeaderTooLarge",
     [] { return WithHeaderOffBy(1); },
     {Shown(str::kNotLzsFile)},
     false,
     true,
     1,
     1},
    {"HeaderTooSmall",
     [] { return WithHeaderOffBy(-1); },
     {Shown(str::kNotLzsFile)},
     false,
     true,
     1,
     1},
    {"ShorterThanTheHeader",
     [] {
         // One byte short of a header, so there is no complete length to compare.
         return Bytes{0x01, 0x02, 0x03};
     },
     {Shown(str::kNotLzsFile)},
     false,
     true,
     1,
     1},
    {"ThreeBytesFF",
     [] {
         // The same length with other values, so the refusal does not hang on what the incomplete
         // header holds.
         return Bytes{0xFF, 0xFF, 0xFF};
     },
     {Shown(str::kNotLzsFile)},
     false,
     true,
     1,
     1},
    {"EmptyStream",
     [] {
         // The header 0 matches a file of 4 bytes, so the container rule is met and the load fails
         // later, on a stream that yields nothing.
         return Bytes{0, 0, 0, 0};
     },
     {kBeginWaitCursor, kEndWaitCursor, Shown(str::kLzsException)},
     true,
     true,
     0,
     1},
    {"OneByteMoreThan3xLength",
     [] { return FileExpandingTo3xLengthPlus(fixtures::BuildModelData(Model(2)), 1); },
     {kBeginWaitCursor, kEndWaitCursor, Shown(str::kLzsException)},
     true,
     true,
     0,
     1},
    {"OffsetError",
     [] { return LzsFileOf(WithFirstSectionOffset(12)); },
     {kBeginWaitCursor, Shown(str::kOffsetError), kEndWaitCursor},
     true,
     true,
     1,
     0},
    {"NotObject",
     [] {
         // Both entries are -1 although the model has one object.
         return LzsFileOf(WithTable({{-1}, {-1}}, 1));
     },
     {kBeginWaitCursor, Shown(str::kNotObject), kEndWaitCursor},
     true,
     true,
     1,
     0},
    {"ObjectOffsetError",
     [] {
         // The entries name 1 before 0. This is the one row that loses the earlier set, and the
         // lists flag still stays at 1 there.
         return LzsFileOf(WithTable({{1}, {0}}, 2));
     },
     {kBeginWaitCursor, Shown(str::kObjectOffsetError), kEndWaitCursor},
     true,
     false,
     0,
     1},
};

class FailingLoadTest : public KavoDocTest, public ::testing::WithParamInterface<FailingLoad> {};

// Rows that keep a set or a loaded flag do so for an earlier model, so starting from nothing both
// stay empty. Name and length are taken over all the same.
TEST_P(FailingLoadTest, LeavesAnEmptyDocumentEmpty) {
    const FailingLoad& load = GetParam();
    const Bytes file = load.file();
    EXPECT_EQ(Open(Write("bad.LZS", file)), load.events);
    EXPECT_EQ(doc.m_pModelSet, nullptr);
    EXPECT_EQ(doc.m_bModelLoaded, 0);
    EXPECT_EQ(doc.m_strFileName, "bad.LZS");
    EXPECT_EQ(doc.m_dwFileLength, file.size());
}

TEST_P(FailingLoadTest, AfterALoad) {
    const FailingLoad& load = GetParam();
    LoadFirstFile();
    // The address is kept to tell a set that survived from one that was freed or replaced.
    MODELSET* const first = doc.m_pModelSet;
    const Bytes file = load.file();
    EXPECT_EQ(Open(Write("bad.LZS", file)), load.events);
    if (load.setKept) {
        ASSERT_EQ(doc.m_pModelSet, first);
        EXPECT_EQ(doc.m_pModelSet->nObjects, 2u);
    } else {
        EXPECT_EQ(doc.m_pModelSet, nullptr);
    }
    EXPECT_EQ(doc.m_bModelLoaded, load.modelLoaded);
    EXPECT_EQ(doc.m_bListsBuilt, load.listsBuilt);
    // LoadFirstFile left the index at 1, so 1 means untouched and 0 means reset.
    EXPECT_EQ(doc.m_nModelIndex, load.decoded ? 0 : 1);
    // The data-information dialog shows the new name even when the load failed.
    EXPECT_EQ(doc.m_strFileName, "bad.LZS");
    EXPECT_EQ(doc.m_dwFileLength, file.size());
}

INSTANTIATE_TEST_SUITE_P(KavoDoc, FailingLoadTest, ::testing::ValuesIn(kFailingLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KavoDocTest, FileTheLoadStepCannotOpenChangesOnlyNameAndLength) {
    LoadFirstFile();
    MODELSET* const first = doc.m_pModelSet;
    events.clear();
    // Serialize is called directly because OnOpenDocument would already stop at the missing file.
    // Here it stands for a file that vanished between the two steps, and the length 1234 comes
    // from the archive, not from the disk.
    doc.Serialize({PathOf("gone/away.LZS"), "away.LZS", 1234}, false);
    // No cursor calls: the open fails before the busy cursor starts.
    EXPECT_EQ(events, (Events{Shown(str::kFileOpenError)}));
    EXPECT_EQ(doc.m_pModelSet, first);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 1);
    EXPECT_EQ(doc.m_nModelIndex, 1);
    EXPECT_EQ(doc.m_strFileName, "away.LZS");
    EXPECT_EQ(doc.m_dwFileLength, 1234u);
}

TEST_F(KavoDocTest, StoringArchiveOnlyTakesTheName) {
    LoadFirstFile();
    const uint32_t length = doc.m_dwFileLength;
    events.clear();
    // With true the archive is storing. Its length 99 is ignored, and so is the loaded model.
    doc.Serialize({PathOf("first.LZS"), "saved.LZS", 99}, true);
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(doc.m_strFileName, "saved.LZS");
    EXPECT_EQ(doc.m_dwFileLength, length);
    EXPECT_EQ(doc.m_nModelIndex, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 1);
}

TEST_F(KavoDocTest, ZeroByteFileChangesNothingAndShowsNothing) {
    LoadFirstFile();
    MODELSET* const first = doc.m_pModelSet;
    const uint32_t length = doc.m_dwFileLength;
    // The open still reports success. Unlike the failing loads above, an empty file does not even
    // leave its name or length behind.
    EXPECT_EQ(Open(Write("empty.LZS", {})), Events{});
    EXPECT_EQ(doc.m_pModelSet, first);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 1);
    EXPECT_EQ(doc.m_nModelIndex, 1);
    EXPECT_EQ(doc.m_strFileName, "first.LZS");
    EXPECT_EQ(doc.m_dwFileLength, length);
}

TEST_F(KavoDocTest, FrameworkOpenFailuresShowItsMessageAndSkipTheLoad) {
    LoadFirstFile();
    MODELSET* const first = doc.m_pModelSet;
    const std::string missing = PathOf("missing.LZS");
    // The framework's check comes before the load step, so the result is 0 and the earlier name
    // stays. A missing file and a missing folder give the same text, with the path in front.
    EXPECT_EQ(Open(missing, 0), (Events{Shown(missing + " が見つかりません。")}));
    EXPECT_EQ(Open(PathOf("missing-folder/model.LZS"), 0),
              (Events{Shown(PathOf("missing-folder/model.LZS") + " が見つかりません。")}));
    // A folder exists but cannot be opened as a document, which leads to the general message
    // without a path.
    fs::create_directory(PathOf("folder.LZS"));
    EXPECT_EQ(Open(PathOf("folder.LZS"), 0), (Events{Shown("ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。")}));
    EXPECT_EQ(doc.m_pModelSet, first);
    EXPECT_EQ(doc.m_nModelIndex, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 1);
    EXPECT_EQ(doc.m_strFileName, "first.LZS");
}

TEST_F(KavoDocTest, UnreadableFileShowsTheFrameworkMessage) {
    // Permission bits do not stop root, so the open would succeed and the test would fail for no
    // reason.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string path = Write("locked.LZS", LzsFileOf(Model(1)));
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(Open(path, 0), (Events{Shown("ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。")}));
    // Still empty, as no earlier file was loaded and the load step was not reached.
    EXPECT_EQ(doc.m_strFileName, "");
}

TEST_F(KavoDocTest, NewDocumentKeepsSetFlagsAndName) {
    LoadFirstFile();
    MODELSET* const first = doc.m_pModelSet;
    events.clear();
    // A new document reports success without clearing anything, so the previous model remains on
    // hand.
    EXPECT_EQ(doc.OnNewDocument(), 1);
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(doc.m_pModelSet, first);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 1);
    EXPECT_EQ(doc.m_strFileName, "first.LZS");
}

// Files of 1.4 GB and more: 3 x the length does not fit Decode's capacity.
// Sparse files, so the disk holds only the header.
TEST_F(KavoDocTest, FileTooLargeToExpandIsRefusedBeforeDecoding) {
    LoadFirstFile();
    MODELSET* const first = doc.m_pModelSet;
    // 3 x 1431655766 is 4294967298, just above the 32-bit maximum of 4294967295, which 3 x
    // 1431655765 meets exactly.
    const uint64_t lengths[] = {1431655766,         // the first length whose triple exceeds 32 bits
                                (1ull << 32) + 8};  // 32-bit length 8, which the header 4 satisfies
    for (const uint64_t length : lengths) {
        // The cast keeps the low 32 bits. For the second length that is 4, so a length check in 32
        // bits would take the file for one of 8 bytes, and the refusal has to rest on the full
        // length.
        const uint32_t header = static_cast<uint32_t>(length - 4);
        const std::string path = Write(
            "huge.LZS",
            {static_cast<unsigned char>(header), static_cast<unsigned char>(header >> 8),
             static_cast<unsigned char>(header >> 16), static_cast<unsigned char>(header >> 24)});
        // Extends the 4-byte file to the full length without writing the gap.
        fs::resize_file(path, length);
        // The message comes without cursor calls, which shows that decoding was not started.
        EXPECT_EQ(Open(path), (Events{Shown(str::kNoMemoryToExpand)})) << length;
        EXPECT_EQ(doc.m_pModelSet, first);
        EXPECT_EQ(doc.m_bModelLoaded, 1);
        EXPECT_EQ(doc.m_bListsBuilt, 1);
        EXPECT_EQ(doc.m_nModelIndex, 1);
        EXPECT_EQ(doc.m_strFileName, "huge.LZS");
        // The field holds 32 bits, so the second file is recorded with length 8.
        EXPECT_EQ(doc.m_dwFileLength, static_cast<uint32_t>(length));
    }
}

TEST_F(KavoDocTest, OpenReservesTheTemporaryNameWithoutCreatingTheFile) {
    const std::string folder = PathOf("temp");
    // This folder is not created, so forming the name must not depend on its existence.
    host.tempPath = folder;
    Open(Write("model.LZS", LzsFileOf(Model(1))));
    EXPECT_STREQ(doc.m_szTempName, (folder + "/S2B1.TMP").c_str());
    EXPECT_FALSE(fs::exists(doc.m_szTempName));
}

// The temporary folder must fit a 128-character area; the open then fails,
// but the load has happened.
struct TempFolderCase {
    const char* name;
    std::optional<size_t> folderLength;  // none: the system has no folder
    // What OnOpenDocument returns. A 0 here goes with a model that is loaded all the same.
    int result;
    Events events;
};

void PrintTo(const TempFolderCase& c, std::ostream* os) { *os << c.name; }

class TempFolderTest : public KavoDocTest, public ::testing::WithParamInterface<TempFolderCase> {};

TEST_P(TempFolderTest, DecidesTheOpen) {
    const TempFolderCase& c = GetParam();
    host.tempPath.reset();
    // The leading slash counts towards the length, hence one letter less. 127 characters and the
    // terminating null fill the 128-character area, and 128 no longer fit.
    if (c.folderLength) host.tempPath = "/" + std::string(*c.folderLength - 1, 't');
    // The folder message follows both cursor calls, so the temporary name is formed after the load
    // has finished.
    EXPECT_EQ(Open(Write("model.LZS", LzsFileOf(Model(1))), c.result), c.events);
    EXPECT_EQ(doc.m_bModelLoaded, 1);
    EXPECT_EQ(doc.m_strFileName, "model.LZS");
    // After a failed open no particular content of the name is expected.
    if (c.result) {
        EXPECT_STREQ(doc.m_szTempName, (*host.tempPath + "/S2B1.TMP").c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    KavoDoc, TempFolderTest,
    ::testing::Values(
        TempFolderCase{"NoFolder",
                       std::nullopt,
                       0,
                       {kBeginWaitCursor, kEndWaitCursor, Shown(str::kTempPathTooDeep)}},
        TempFolderCase{"Folder127", 127, 1, {kBeginWaitCursor, kEndWaitCursor}},
        TempFolderCase{
            "Folder128", 128, 0, {kBeginWaitCursor, kEndWaitCursor, Shown(str::kTempPathTooDeep)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TempFileNameTest, FormsTheNameInTheFolderWhenItFits) {
    char name[256] = "unchanged";
    // A folder that already ends in a slash does not get a second one.
    EXPECT_TRUE(FormTempFileName("/tmp/", "S2B", 1, name));
    EXPECT_STREQ(name, "/tmp/S2B1.TMP");
    // The number is written in hexadecimal: 26 becomes 1A.
    EXPECT_TRUE(FormTempFileName("/tmp", "S2B", 26, name));
    EXPECT_STREQ(name, "/tmp/S2B1A.TMP");

    // 246 letters, the slash and 8 characters make 255, which with the terminating null fill the
    // 256-byte buffer exactly.
    const std::string longest(255 - 9, 'f');  // folder, "/" and "S2B1.TMP": 255 characters
    EXPECT_TRUE(FormTempFileName(longest, "S2B", 1, name));
    EXPECT_EQ(std::string(name), longest + "/S2B1.TMP");
    // Put back so that the next call, one character too long, can be seen to leave the buffer
    // alone.
    std::strcpy(name, "unchanged");
    EXPECT_FALSE(FormTempFileName(longest + "f", "S2B", 1, name));
    EXPECT_STREQ(name, "unchanged");
}

TEST_F(KavoDocTest, DestroyingReleasesWhateverIsHeld) {
    // Leaks or double frees show under the sanitizer.
    { CKavoDoc empty(host); }
    {
        CKavoDoc loaded(host);
        EXPECT_EQ(loaded.OnOpenDocument(Write("model.LZS", LzsFileOf(Model(3)))), 1);
        ASSERT_NE(loaded.m_pModelSet, nullptr);
    }
    {
        CKavoDoc failed(host);
        EXPECT_EQ(failed.OnOpenDocument(Write("model.LZS", LzsFileOf(Model(3)))), 1);
        // The header fits but the stream is empty, so the loaded flag is cleared while the set of
        // the first file stays. The destructor must therefore release the set by its pointer,
        // whatever the flag says.
        failed.OnOpenDocument(Write("bad.LZS", Bytes{0, 0, 0, 0}));
        EXPECT_NE(failed.m_pModelSet, nullptr);
        EXPECT_EQ(failed.m_bModelLoaded, 0);
    }
}

}  // namespace
