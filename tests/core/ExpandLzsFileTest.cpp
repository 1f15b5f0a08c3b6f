// The load step's expansion on an open file whose reads end or fail where a
// case says: a file that shrank after its length was taken gives what is
// left of it, a read error stops the load before decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "doc/LzsFile.h"
#include "lzs/LzsEncoder.h"
#include "platform/Message.h"
#include "platform/Strings.h"
#include "support/RecordingDocHost.h"
#include "support/ReferenceDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;
using fixtures::Events;

using fixtures::kBeginWaitCursor;
using fixtures::kEndWaitCursor;
using fixtures::RecordingDocHost;
using fixtures::Shown;

// A read-only, seekable stream over bytes whose reads fail from an offset on.
struct FailingFile {
    // The simulated file content. It may be shorter than the length the load step is told, which
    // is how a shrunken file is played.
    Bytes bytes;
    // First offset that cannot be read. Bytes before it are still delivered.
    size_t failAt;
    size_t position = 0;
};

// Read callback for fopencookie. Returning 0 means end of file and -1 means a read error, and the
// cases depend on the load step telling these two apart.
ssize_t ReadFailingFile(void* cookie, char* buf, size_t size) {
    FailingFile& file = *static_cast<FailingFile*>(cookie);
    if (file.position >= file.failAt) {
        errno = EIO;
        return -1;
    }
    // A read that starts before failAt is cut there instead of failing at once. With failAt 100, a
    // request for 4096 bytes at position 0 gives 100 bytes, and the next call gives EIO.
    const size_t end = std::min(file.bytes.size(), file.failAt);
    // The inner min keeps the subtraction from wrapping when a seek has put position past the end.
    // The result is then 0, an ordinary end of file.
    const size_t n = std::min(size, end - std::min(end, file.position));
    if (n > 0) std::memcpy(buf, file.bytes.data() + file.position, n);
    file.position += n;
    return static_cast<ssize_t>(n);
}

// Seek callback for fopencookie, which expects the resulting absolute position written back to
// offset and 0 on success. Positions past the end are accepted, and a later read there finds
// nothing or fails.
int SeekFailingFile(void* cookie, off64_t* offset, int whence) {
    FailingFile& file = *static_cast<FailingFile*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(file.position)
                                              : static_cast<off64_t>(file.bytes.size());
    if (base + *offset < 0) return -1;
    file.position = static_cast<size_t>(base + *offset);
    *offset = base + *offset;
    return 0;
}

// No position reaches this value, so the error branch stays off and the end of bytes is the limit.
constexpr size_t kNeverFails = SIZE_MAX;

// Records that compress to a little under half their size.
Bytes Data() {
    // The fixed seed gives each run the same records, and so the same stream lengths and cut
    // points.
    std::mt19937 random(3);
    Bytes data;
    for (int i = 0; i < 600; ++i) {
        // A braced list is evaluated left to right, so the order of the random() calls, and with
        // it the data, is fixed.
        const unsigned char record[8] = {static_cast<unsigned char>(random()),
                                         static_cast<unsigned char>(random() % 4),
                                         static_cast<unsigned char>(i),
                                         0,
                                         0x40,
                                         0x40,
                                         static_cast<unsigned char>(random() % 2),
                                         0};
        data.insert(data.end(), record, record + 8);
    }
    return data;
}

Bytes FileOf(const Bytes& data) { return MakeLzsFile(data.data(), data.size()); }

// file with a header for length, as though it had been that long.
Bytes WithHeaderFor(Bytes file, uint64_t length) {
    // The header is the file length less its own 4 bytes, lowest byte first: a length of 0x1238
    // gives 34 12 00 00. The file must already have these 4 bytes.
    for (int i = 0; i < 4; ++i) file[i] = static_cast<unsigned char>((length - 4) >> (8 * i));
    return file;
}

struct ExpandCase {
    const char* name;
    Bytes file;
    uint64_t length;  // what the load step is told
    size_t failAt;
    Events events;  // messages and cursor calls, in order
    // Tells that decoding was reached, not that it gave data: ShrankToTheHeader expects true
    // together with no data.
    bool decoded;
    std::optional<Bytes> data;  // the expanded bytes; none: no data
};

// Lets GoogleTest print a failing case by name instead of dumping the bytes of its file.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

std::vector<ExpandCase> Cases() {
    const Bytes data = Data();
    const Bytes file = FileOf(data);
    const uint64_t length = file.size();
    // The header and the length told still describe the whole file, so the shortage shows up only
    // while the payload is read.
    const Bytes half(file.begin(), file.begin() + file.size() / 2);
    // What the half of the stream that is left decodes to.
    const Bytes halfData =
        fixtures::ReferenceLzsDecode(Bytes(half.begin() + 4, half.end()), 3 * length).out;
    // A short payload is decoded as far as it goes, while a read error discards even an almost
    // complete one. Payload errors show no cursor call because the read comes before the busy
    // cursor starts. A successful expansion leaves the cursor on for the caller to end.
    return {
        {"WholeFile", file, length, kNeverFails, {kBeginWaitCursor}, true, data},
        {"ShrankAfterTheStream",
         WithHeaderFor(file, length + 50),
         length + 50,
         kNeverFails,
         {kBeginWaitCursor},
         true,
         data},
        {"ShrankInTheStream", half, length, kNeverFails, {kBeginWaitCursor}, true, halfData},
        {"ShrankToTheHeader",
         Bytes(file.begin(), file.begin() + 4),
         length,
         kNeverFails,
         {kBeginWaitCursor, kEndWaitCursor, Shown(str::kLzsException)},
         true,
         std::nullopt},
        {"ReadErrorInThePayload",
         file,
         length,
         100,
         {Shown(str::kNoMemoryToExpand)},
         false,
         std::nullopt},
        {"ReadErrorAtTheLastByte",
         file,
         length,
         file.size() - 1,
         {Shown(str::kNoMemoryToExpand)},
         false,
         std::nullopt},
        {"ReadErrorInTheHeader", file, length, 2, {Shown(str::kNotLzsFile)}, false, std::nullopt},
    };
}

class ExpandLzsStreamTest : public testing::TestWithParam<ExpandCase> {
protected:
    ExpandLzsStreamTest() {
        m_previousSink =
            SetMessageSink([this](const std::string& text) { events.push_back(Shown(text)); });
    }
    // The installed sink captures this, so it must be gone before the fixture is.
    ~ExpandLzsStreamTest() override { SetMessageSink(m_previousSink); }

    // Declared before host, which is built on it. Messages and cursor calls land in this one list,
    // so their relative order can be checked.
    Events events;
    RecordingDocHost host{events};

private:
    MessageSink m_previousSink;
};

TEST_P(ExpandLzsStreamTest, ReadsThePayloadInOneGo) {
    const ExpandCase& c = GetParam();
    // The stream keeps a pointer to this local, so it has to outlive the fclose below.
    FailingFile cookie{c.file, c.failAt};
    FILE* file = fopencookie(
        &cookie, "rb", cookie_io_functions_t{ReadFailingFile, nullptr, SeekFailingFile, nullptr});
    ASSERT_NE(file, nullptr);
    CLzsDecoder decoder;
    const LzsExpansion expansion = ExpandLzsStream(file, c.length, decoder, host);
    // Closed before the checks, so that a fatal assertion cannot leave the stream open.
    std::fclose(file);

    EXPECT_EQ(events, c.events);
    EXPECT_EQ(expansion.decoded, c.decoded);
    if (c.data) {
        ASSERT_NE(expansion.data, nullptr);
        EXPECT_EQ(Bytes(expansion.data, expansion.data + expansion.size), *c.data);
    } else {
        EXPECT_EQ(expansion.data, nullptr);
    }
    // The caller owns the expanded bytes and releases them with free, which accepts the null of
    // the cases without data.
    std::free(expansion.data);
}

INSTANTIATE_TEST_SUITE_P(Files, ExpandLzsStreamTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ExpandCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
