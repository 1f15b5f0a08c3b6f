/*
 * Tests CLzsDecoder by feeding it hand-written and generated streams and checking the returned
 * count, the output bytes and where the FILE* is left. Hand-written cases go through DecodeFile or
 * DecodeMemory, whose buffers carry a trailing guard byte. Generated cases are built with CItems,
 * which draws random choices and passes them to a CStreamBuilder that tracks ring position and
 * output size. ExpectAsReference then compares a decode with the reference decoder over many
 * capacities and cut points. IsLzsContainer is tested separately, and once more as the step before
 * decoding a whole file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lzs/LzsDecoder.h"
#include "lzs/LzsEncoder.h"
#include "support/ReferenceDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Buffers are filled with this value before a decode, so a byte that no longer holds it shows a
// stray write. A stray write of 0xA5 itself would go unnoticed.
constexpr unsigned char kGuard = 0xA5;

// A read-only stream over bytes, as the loader gets from fopen(path, "rb").
class CByteStream {
public:
    // The temporary file is open for both writing and reading. The rewind puts the position at the
    // first byte and is also the positioning call that C requires between writing to such a stream
    // and reading from it.
    explicit CByteStream(const Bytes& bytes) : m_file(std::tmpfile()) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), m_file);
        std::rewind(m_file);
    }
    ~CByteStream() { std::fclose(m_file); }
    // The object owns m_file, and a copy would close the same FILE* twice.
    CByteStream(const CByteStream&) = delete;
    CByteStream& operator=(const CByteStream&) = delete;

    // Lends the stream; it stays owned here and must not be used after this object is destroyed.
    FILE* get() const { return m_file; }

private:
    FILE* m_file;
};

struct DecodeResult {
    unsigned returned;
    Bytes out;  // the whole buffer: capacity bytes, then one guard byte
};

// Decodes from the file's current position, which lets LzsFileTest read a header first. The buffer
// is one byte longer than the capacity passed on, so out[capacity] is still kGuard unless the
// decoder overruns. The caller keeps ownership of file.
DecodeResult DecodeFile(FILE* file, unsigned capacity) {
    DecodeResult result{0, Bytes(capacity + 1, kGuard)};
    CLzsDecoder decoder;
    result.returned = decoder.Decode(file, result.out.data(), capacity);
    return result;
}

DecodeResult DecodeMemory(const Bytes& payload, unsigned capacity) {
    DecodeResult result{0, Bytes(capacity + 1, kGuard)};
    const Bytes stream(payload);  // exactly the payload's size, for the sanitizer
    result.returned =
        CLzsDecoder().Decode(stream.data(), stream.size(), result.out.data(), capacity);
    return result;
}

// The two ways in: a FILE* and a byte range.
enum class Source { kFile, kMemory };
constexpr Source kSources[] = {Source::kFile, Source::kMemory};

// SCOPED_TRACE streams its argument, so this text names the input path in the message of a failing
// check.
std::ostream& operator<<(std::ostream& os, Source source) {
    return os << (source == Source::kFile ? "from a FILE*" : "from memory");
}

DecodeResult DecodeBytes(const Bytes& payload, unsigned capacity, Source source) {
    if (source == Source::kMemory) return DecodeMemory(payload, capacity);
    CByteStream stream(payload);
    return DecodeFile(stream.get(), capacity);
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One hand-written stream. A flag byte describes up to eight items, lowest bit first: 1 is a
// literal byte, 0 a two-byte match. A match's first byte is the low part of its ring position, the
// high nibble of the second is the rest, and the low nibble is length minus 3. Writing starts at
// ring position 4078, so 0x01 0x61 0xEE 0xF2 is 'a' stored at 4078, then a match at 0xFEE = 4078
// of length 2 + 3 = 5: six letters in all.
struct StreamCase {
    const char* name;
    Bytes payload;
    Bytes expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamCase. Without it a failing case would be printed as raw object bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class LzsStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(LzsStreamTest, DecodesToExpectedBytes) {
    const StreamCase& c = GetParam();
    constexpr unsigned kCapacity = 256;
    for (const Source source : kSources) {
        SCOPED_TRACE(source);
        const DecodeResult result = DecodeBytes(c.payload, kCapacity, source);
        // Has to stop the test on a mismatch, because the lines below use the returned count as an
        // offset into the buffer.
        ASSERT_EQ(result.returned, c.expected.size());
        EXPECT_EQ(Bytes(result.out.begin(), result.out.begin() + result.returned), c.expected);
        // Nothing past the output is touched.
        EXPECT_EQ(Bytes(result.out.begin() + result.returned, result.out.end()),
                  Bytes(kCapacity + 1 - result.returned, kGuard));
    }
}

// The ring bytes 4078..4095 hold 'a'..'r', position 0 holds 's'; a match at
// 4094 then reads 4094, 4095 and 0 across the end of the ring.
const Bytes kWrappingMatch =
    Concat({{0xFF}, Text("abcdefgh"), {0xFF}, Text("ijklmnop"), {0x07}, Text("qrs"), {0xFE, 0xF0}});

// The high-position case encodes 0x34 0x82, which is position 0x834 = 2100 and length 2 + 3 = 5,
// far from the one byte written at 4078. In the flag-order case 0x02 has bit 0 clear and bit 1
// set, so a match of three zeros comes before the literal. A match pair cut after its first byte
// adds nothing to the output.
INSTANTIATE_TEST_SUITE_P(
    Streams, LzsStreamTest,
    testing::Values(
        StreamCase{"ThreeLiterals", {0x07, 0x61, 0x62, 0x63}, Text("abc")},
        StreamCase{"MatchReadsTheBytesItWrites", {0x01, 0x61, 0xEE, 0xF2}, Text("aaaaaa")},
        StreamCase{"LongestMatch", {0x01, 0x61, 0xEE, 0xFF}, Bytes(19, 'a')},
        StreamCase{"InitialRingIsZero", {0x00, 0x00, 0x00}, Bytes(3, 0x00)},
        StreamCase{"UnwrittenHighPositionIsZero",
                   {0x01, 0x61, 0x34, 0x82},
                   Concat({Text("a"), Bytes(5, 0)})},
        StreamCase{"MatchPairCutByEndOfFile", {0x01, 0x61, 0xEE}, Text("a")},
        StreamCase{"EndOfFileInPlaceOfItem", {0x07, 0x61, 0x62}, Text("ab")},
        StreamCase{"EndOfFileAfterFlagByte", {0x07, 0x61, 0x62, 0x63, 0xFF}, Text("abc")},
        StreamCase{"OnlyAFlagByte", {0xFF}, Bytes{}}, StreamCase{"EmptyStream", Bytes{}, Bytes{}},
        StreamCase{"FlagBitsFromLeastSignificant",
                   {0x02, 0x00, 0x00, 0x61},
                   Bytes{0x00, 0x00, 0x00, 0x61}},
        StreamCase{"NextFlagByteAfterEightItems",
                   Concat({{0xFF}, Text("abcdefgh"), {0x01}, Text("i")}), Text("abcdefghi")},
        StreamCase{"MatchWrapsAroundTheRing", kWrappingMatch, Text("abcdefghijklmnopqrsqrs")}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// Here expected is the returned count: the full output size when it fits, or 0 when an item needs
// more room than is left.
struct CapacityCase {
    const char* name;
    Bytes payload;
    unsigned capacity;
    unsigned expected;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class LzsCapacityTest : public testing::TestWithParam<CapacityCase> {};

// The guard is checked for failed decodes too. What a failed decode leaves below the capacity is
// not checked, so the decoder may have stored some bytes before it gave up.
TEST_P(LzsCapacityTest, NeverWritesAtOrPastCapacity) {
    const CapacityCase& c = GetParam();
    for (const Source source : kSources) {
        SCOPED_TRACE(source);
        const DecodeResult result = DecodeBytes(c.payload, c.capacity, source);
        EXPECT_EQ(result.returned, c.expected);
        EXPECT_EQ(result.out[c.capacity], kGuard);
    }
}

// The stream 0x01 0x61 0xEE 0xF2 gives 1 + 5 = 6 bytes, so capacity 6 succeeds and 5 returns 0,
// not a shortened count. In the last case the single byte of room is taken by 'a', and the half
// pair that follows must not turn that success into a failure.
INSTANTIATE_TEST_SUITE_P(
    Capacities, LzsCapacityTest,
    testing::Values(CapacityCase{"MatchFitsExactly", {0x01, 0x61, 0xEE, 0xF2}, 6, 6},
                    CapacityCase{"MatchOneByteTooLong", {0x01, 0x61, 0xEE, 0xF2}, 5, 0},
                    CapacityCase{"MatchDoesNotFitAtAll", {0x01, 0x61, 0xEE, 0xF2}, 1, 0},
                    CapacityCase{"LiteralsFitExactly", {0x07, 0x61, 0x62, 0x63}, 3, 3},
                    CapacityCase{"LastLiteralDoesNotFit", {0x07, 0x61, 0x62, 0x63}, 2, 0},
                    CapacityCase{"ZeroCapacity", {0x07, 0x61, 0x62, 0x63}, 0, 0},
                    CapacityCase{"HalfPairNeedsNoRoom", {0x01, 0x61, 0xEE}, 1, 1}),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    Bytes payload;
    unsigned capacity;
    long position;  // where the stream is left
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class LzsStopTest : public testing::TestWithParam<StopCase> {};

// The decode result is ignored here; the position alone is under test. With capacity 1, the flag
// byte, 'a' and 'b' are read before the lack of room is found, which leaves the stream at 3 with
// two bytes unread.
TEST_P(LzsStopTest, LeavesStreamWhereDecodingStopped) {
    const StopCase& c = GetParam();
    CByteStream stream(c.payload);
    DecodeFile(stream.get(), c.capacity);
    EXPECT_EQ(std::ftell(stream.get()), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, LzsStopTest,
    // The literal that does not fit has been read; so has a whole match pair.
    testing::Values(StopCase{"AtEndOfFile", {0x07, 0x61, 0x62, 0x63}, 16, 4},
                    StopCase{"AfterLiteralThatDoesNotFit", {0x07, 0x61, 0x62, 0x63, 0x64}, 1, 3},
                    StopCase{
                        "AfterMatchThatDoesNotFit", {0x01, 0x61, 0xEE, 0xF2, 0x62, 0x63}, 5, 4}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// Uses one decoder object for three calls, unlike the helpers above, which make a new one each
// time. Ring contents and write position must both start afresh in every call.
TEST(LzsDecoderTest, CallsAreIndependent) {
    CLzsDecoder decoder;
    const Bytes fillsRing = {0x01, 0x61, 0xEE, 0xF2};
    // A match at the position the previous call filled with 'a'.
    const Bytes readsRing = {0x00, 0xEE, 0xF2};
    // The vectors start as zeros and are compared over their full 16 bytes at the end, so the ten
    // bytes after the output have to match as well.
    Bytes first(16), second(16), again(16);
    {
        CByteStream stream(fillsRing);
        ASSERT_EQ(decoder.Decode(stream.get(), first.data(), 16), 6u);
    }
    {
        CByteStream stream(readsRing);
        ASSERT_EQ(decoder.Decode(stream.get(), second.data(), 16), 5u);
    }
    {
        CByteStream stream(fillsRing);
        ASSERT_EQ(decoder.Decode(stream.get(), again.data(), 16), 6u);
    }
    // A ring kept from the first call would give five 'a' bytes here, since that call wrote 'a' at
    // 4078 and the positions after it.
    EXPECT_EQ(Bytes(second.begin(), second.begin() + 5), Bytes(5, 0x00));
    EXPECT_EQ(again, first);
}

// Serves a fixed number of bytes, then fails every read.
ssize_t ReadThenFail(void* cookie, char* buf, size_t size) {
    // The cookie is the caller's vector and is consumed from the front, so it must outlive the
    // FILE*. A negative return is what makes stdio set the stream's error flag; returning 0 would
    // mean end of file.
    Bytes* left = static_cast<Bytes*>(cookie);
    if (left->empty()) return -1;
    const size_t n = std::min(size, left->size());
    std::memcpy(buf, left->data(), n);
    left->erase(left->begin(), left->begin() + n);
    return static_cast<ssize_t>(n);
}

// Data decoded before the failure is still returned as a success. A failure inside a match pair
// drops the half pair, as at end of file, and a failure on the very first read gives 0.
TEST(LzsDecoderTest, ReadErrorEndsTheStreamLikeEndOfFile) {
    const struct {
        Bytes before;
        Bytes expected;
    } cases[] = {
        {{0x01, 0x61, 0xEE, 0xF2}, Text("aaaaaa")},
        {{0x01, 0x61, 0xEE}, Text("a")},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // A copy is needed because ReadThenFail erases what it serves, while the case itself is
        // const.
        Bytes left = c.before;
        FILE* file = fopencookie(&left, "rb",
                                 cookie_io_functions_t{ReadThenFail, nullptr, nullptr, nullptr});
        ASSERT_NE(file, nullptr);
        const DecodeResult result = DecodeFile(file, 64);
        // Confirms that the decoder read past the served bytes and met the error, so the case did
        // not pass by way of an ordinary end of file.
        EXPECT_TRUE(std::ferror(file));
        std::fclose(file);
        ASSERT_EQ(result.returned, c.expected.size());
        EXPECT_EQ(Bytes(result.out.begin(), result.out.begin() + result.returned), c.expected);
    }
}

// A whole file's length together with the four bytes at its start, which are read as a
// little-endian number.
struct ContainerCase {
    const char* name;
    uint32_t fileLength;
    unsigned char header[4];
    bool expected;
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class LzsContainerTest : public testing::TestWithParam<ContainerCase> {};

// The rule is header = file length - 4, so an 8-byte file needs 4. Lengths below 4 must be refused
// before subtracting: in 32 bits 3 - 4 is 0xFFFFFFFF, exactly the header given in the three-byte
// case.
TEST_P(LzsContainerTest, HeaderHoldsLengthMinusFour) {
    const ContainerCase& c = GetParam();
    EXPECT_EQ(IsLzsContainer(c.fileLength, c.header), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, LzsContainerTest,
    testing::Values(ContainerCase{"EightByteFile", 8, {0x04, 0x00, 0x00, 0x00}, true},
                    ContainerCase{"HeaderOnly", 4, {0x00, 0x00, 0x00, 0x00}, true},
                    ContainerCase{"LittleEndian", 0x01020308, {0x04, 0x03, 0x02, 0x01}, true},
                    ContainerCase{"BigEndianIsWrong", 0x01020308, {0x01, 0x02, 0x03, 0x04}, false},
                    ContainerCase{"LargestFile", 0xFFFFFFFF, {0xFB, 0xFF, 0xFF, 0xFF}, true},
                    ContainerCase{"OneByteLong", 9, {0x04, 0x00, 0x00, 0x00}, false},
                    ContainerCase{"OneByteShort", 7, {0x04, 0x00, 0x00, 0x00}, false},
                    ContainerCase{"HeaderIsFileLength", 8, {0x08, 0x00, 0x00, 0x00}, false},
                    // These headers would pass the subtraction modulo 2^32.
                    ContainerCase{"ThreeByteFile", 3, {0xFF, 0xFF, 0xFF, 0xFF}, false},
                    ContainerCase{"TwoByteFile", 2, {0xFE, 0xFF, 0xFF, 0xFF}, false},
                    ContainerCase{"OneByteFile", 1, {0xFD, 0xFF, 0xFF, 0xFF}, false},
                    ContainerCase{"EmptyFile", 0, {0xFC, 0xFF, 0xFF, 0xFF}, false}),
    [](const testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

// The loader's order: length, header, container rule, then Decode after the header.
struct FileCase {
    const char* name;
    Bytes file;
    Bytes expected;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LzsFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(LzsFileTest, DecodesPayloadAfterHeader) {
    const FileCase& c = GetParam();
    CByteStream stream(c.file);
    unsigned char header[4];
    // Reading the header moves the stream to offset 4, which is where DecodeFile then begins.
    ASSERT_EQ(std::fread(header, 1, 4, stream.get()), 4u);
    ASSERT_TRUE(IsLzsContainer(static_cast<uint32_t>(c.file.size()), header));
    // Enough for the cases listed: the 8-byte file gets 24 bytes of room and needs 6. A group of
    // eight long matches can expand 17 bytes to 144, so a new case with long matches may need a
    // larger factor.
    const unsigned capacity = 3 * static_cast<unsigned>(c.file.size());
    const DecodeResult result = DecodeFile(stream.get(), capacity);
    ASSERT_EQ(result.returned, c.expected.size());
    EXPECT_EQ(Bytes(result.out.begin(), result.out.begin() + result.returned), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LzsFileTest,
    testing::Values(
        FileCase{"SixLetters", {0x04, 0x00, 0x00, 0x00, 0x01, 0x61, 0xEE, 0xF2}, Text("aaaaaa")},
        FileCase{"EmptyPayload", {0x00, 0x00, 0x00, 0x00}, Bytes{}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Generated streams against the plain reference decoder: every item kind in
// each of its shapes, the ends of the stream and of the output at every point.

// Writes a stream item by item, keeping count of the output it decodes to.
class CStreamBuilder {
public:
    // Advances m_output by one, which also moves the ring position that MatchBack works out for
    // the next item.
    void Literal(unsigned char c) {
        BeginItem(true);
        m_stream.push_back(c);
        ++m_output;
    }
    // A match starting distance (1..4096) bytes back from the write position.
    void MatchBack(size_t distance, unsigned length) {
        // The write position is (4078 + m_output) % 4096. After one literal, distance 1 gives
        // 4078, the literal's own place. A distance larger than 4078 + m_output wraps below zero
        // in unsigned arithmetic, but 4096 divides the range of size_t, so the remainder is still
        // right: with no output, distance 4096 gives 4078.
        MatchAt(static_cast<unsigned>((4078 + m_output - distance) % 4096), length);
    }
    // Takes a position of 0..4095 and a length of 3..18. A longer length would spill out of the
    // low nibble into the position bits. Position 4078 (0xFEE) with length 5 is stored as 0xEE,
    // then 0xF0 | 2 = 0xF2.
    void MatchAt(unsigned position, unsigned length) {
        BeginItem(false);
        m_stream.push_back(static_cast<unsigned char>(position & 0xFF));
        m_stream.push_back(static_cast<unsigned char>((position >> 4 & 0xF0) | (length - 3)));
        m_output += length;
    }
    size_t output() const { return m_output; }
    const Bytes& stream() const { return m_stream; }

private:
    // Must run before the item's own bytes are pushed, since the flag byte comes ahead of its
    // group. A flag byte is added when an item needs it, so a stream whose item count is a
    // multiple of eight does not end in an unused one.
    void BeginItem(bool literal) {
        if (m_bit == 8) {
            m_flagIndex = m_stream.size();
            m_stream.push_back(0);
            m_bit = 0;
        }
        if (literal) m_stream[m_flagIndex] |= static_cast<unsigned char>(1u << m_bit);
        ++m_bit;
    }

    Bytes m_stream;
    // An index and not a pointer, because growing m_stream may move its storage.
    size_t m_flagIndex = 0;
    // Starting at 8, a full group, makes the first item open the first flag byte.
    unsigned m_bit = 8;
    size_t m_output = 0;
};

// A fixed generator, so each stream is the same in every run.
class CItems {
public:
    explicit CItems(unsigned seed) : m_random(seed) {}

    // Both ends are included. high must not be less than low, or the unsigned range wraps.
    unsigned Pick(unsigned low, unsigned high) { return low + m_random() % (high - low + 1); }
    unsigned Length() { return Pick(shortestMatch, 18); }
    void Literals(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            builder.Literal(static_cast<unsigned char>(m_random()));
    }
    // A match from distance low..high bytes back, no further than the output.
    void MatchBack(unsigned low, unsigned high) {
        // Limits the distance to bytes already written. If fewer than low exist, the max below
        // keeps the range valid and the match reaches into the zeros of the initial ring: with no
        // output and low = 16, the distance is 16.
        const unsigned furthest = static_cast<unsigned>(std::min<size_t>(builder.output(), high));
        builder.MatchBack(Pick(low, std::max(low, furthest)), Length());
    }

    CStreamBuilder builder;
    unsigned shortestMatch = 3;

private:
    std::mt19937 m_random;
};

constexpr size_t kOutputTarget = 9000;  // over two turns of the ring

Bytes EightLiteralGroups() {
    CItems items(1);
    items.Literals(kOutputTarget);
    return items.builder.stream();
}

Bytes LiteralRuns() {
    CItems items(2);
    // Sixty-four literals come first, so that distances from 16 up have real output to copy. They
    // also fill exactly eight groups.
    items.Literals(64);
    while (items.builder.output() < kOutputTarget) {
        items.Literals(items.Pick(1, 12));
        items.MatchBack(16, 4096);
    }
    return items.builder.stream();
}

// Matches of distance low..high, a literal now and then.
Bytes MatchesBack(unsigned seed, unsigned low, unsigned high) {
    CItems items(seed);
    items.Literals(64);
    while (items.builder.output() < kOutputTarget) {
        items.MatchBack(low, high);
        if (items.Pick(0, 3) == 0) items.Literals(1);
    }
    return items.builder.stream();
}
Bytes FarMatches() { return MatchesBack(3, 16, 4096); }
// 8..15 bytes back: overlapping their own output from length 9 on.
Bytes MidMatches() { return MatchesBack(4, 8, 15); }
// 1..7 bytes back: repeating a short period.
Bytes NearMatches() { return MatchesBack(5, 1, 7); }

// Groups of eight matches of 16..18 bytes: the most output a group can give.
Bytes LongMatches() {
    // The 64 literals end on a group boundary, so the matches after them share whole flag bytes:
    // 17 stream bytes that give 8 * 16 = 128 to 8 * 18 = 144 bytes of output.
    CItems items(13);
    items.shortestMatch = 16;
    items.Literals(64);
    while (items.builder.output() < kOutputTarget) items.MatchBack(16, 4096);
    return items.builder.stream();
}

// 4080..4096 bytes back, 4096 being the write position itself.
Bytes RingDistanceMatches() {
    CItems items(6);
    // More than one full ring of literals, so that even distance 4096 reads a written byte and not
    // an initial zero. Distance 4080 puts the source 16 positions ahead of the write position, so
    // a long match reads places that it overwrites itself a few bytes later; the old bytes are the
    // ones it must yield.
    items.Literals(4200);
    while (items.builder.output() < kOutputTarget) {
        items.MatchBack(4080, 4096);
        if (items.Pick(0, 3) == 0) items.Literals(1);
    }
    return items.builder.stream();
}

// From the first byte: matches reaching before it read the zero ring, some of
// them partly, then the first output bytes.
Bytes ZeroRingMatches() {
    CItems items(7);
    while (items.builder.output() < 4096) {
        const unsigned length = items.Length();
        const size_t n = items.builder.output();
        // Starts a match 1 to length - 1 bytes before the first output byte, so it crosses from
        // zeros into output. With n = 10, length 5 and a pick of 2, the distance is 12: two zeros,
        // then output bytes 0 to 2. The limit keeps the distance within one ring, beyond which it
        // would name a different place.
        if (items.Pick(0, 1) == 0 && n + length <= 4096) {
            items.builder.MatchBack(n + items.Pick(1, length - 1), length);
        } else {
            items.builder.MatchBack(items.Pick(1, 4096), length);
        }
        if (items.Pick(0, 2) == 0) items.Literals(items.Pick(1, 3));
    }
    return items.builder.stream();
}

// Positions 4079..4095, whose matches run past the end of the ring.
Bytes WrappingMatches() {
    CItems items(8);
    while (items.builder.output() < kOutputTarget) {
        // At 4079 just a match of 18 crosses the end, taking its last byte from position 0. At
        // 4095 any length crosses after the first byte.
        items.builder.MatchAt(items.Pick(4096 - 17, 4095), items.Length());
        items.Literals(items.Pick(0, 9));
    }
    return items.builder.stream();
}

// Every kind above in one stream, for output bytes.
Bytes MixedItems(unsigned seed, size_t output) {
    CItems items(seed);
    while (items.builder.output() < output) {
        switch (items.Pick(0, 5)) {
            case 0:
                items.Literals(items.Pick(1, 20));
                break;
            case 1:
                items.MatchBack(16, 4096);
                break;
            case 2:
                items.MatchBack(8, 15);
                break;
            case 3:
                items.MatchBack(1, 7);
                break;
            case 4:
                items.MatchBack(4080, 4096);
                break;
            default:
                // Any ring position at all, including ones not yet written, which hold zero early
                // in the stream.
                items.builder.MatchAt(items.Pick(0, 4095), items.Length());
                break;
        }
    }
    return items.builder.stream();
}

// Records of drifting coordinates and a few colours, through the encoder.
Bytes EncodedRecords() {
    std::mt19937 random(9);
    Bytes data;
    int x = 0;
    while (data.size() < kOutputTarget) {
        // Steps of -32 to 31 keep the high byte of x mostly steady from record to record while the
        // low byte changes. That gives the encoder a mix of literals and short matches.
        x += static_cast<int>(random() % 64) - 32;
        const unsigned char record[8] = {static_cast<unsigned char>(x),
                                         static_cast<unsigned char>(x >> 8),
                                         static_cast<unsigned char>(data.size() / 8),
                                         0,
                                         0x40,
                                         static_cast<unsigned char>(0x40 | random() % 2),
                                         0x40,
                                         0};
        data.insert(data.end(), record, record + 8);
    }
    return CLzsEncoder().Encode(data.data(), data.size());
}

// Any bytes make some stream.
Bytes RandomBytes() {
    std::mt19937 random(10);
    Bytes stream(3000);
    for (unsigned char& c : stream) c = static_cast<unsigned char>(random());
    return stream;
}

// A decode into exactly capacity bytes of heap, which start as kGuard bytes:
// from file when one is given (rewound first, it holds stream), else from
// memory.
struct ExactDecode {
    // There is no guard byte in this buffer: its heap block ends at capacity, which lets a memory
    // checker catch an overrun. position stays -1 for a decode from memory.
    unsigned returned;
    Bytes out;
    long position;  // where the file is left
};

ExactDecode DecodeExactly(const Bytes& stream, unsigned capacity, FILE* file) {
    ExactDecode result{0, Bytes(capacity, kGuard), -1};
    if (file) {
        // The same FILE* serves many decodes in a row. Rewinding also clears the end-of-file flag
        // that the previous decode may have set.
        std::rewind(file);
        result.returned = CLzsDecoder().Decode(file, result.out.data(), capacity);
        result.position = std::ftell(file);
    } else {
        const Bytes exact(stream);  // no slack after the stream for a read to hide in
        result.returned =
            CLzsDecoder().Decode(exact.data(), exact.size(), result.out.data(), capacity);
    }
    return result;
}

// The same result as the reference; on success the same bytes and nothing
// written past them; the file left where the reference stopped reading.
void ExpectAsReference(const Bytes& stream, unsigned capacity, FILE* file) {
    // When the reference gives 0, the buffer is not compared, since a failed decode may leave
    // partial output there. The file position is compared in that case too. The ASSERT macros
    // return from this function alone, so a caller that wants to stop has to ask HasFatalFailure.
    const fixtures::ReferenceDecode expected = fixtures::ReferenceLzsDecode(stream, capacity);
    const ExactDecode result = DecodeExactly(stream, capacity, file);
    const char* const from = file ? "from a FILE*" : "from memory";
    ASSERT_EQ(result.returned, expected.result) << "capacity " << capacity << " " << from;
    if (expected.result != 0) {
        ASSERT_TRUE(Bytes(result.out.begin(), result.out.begin() + result.returned) == expected.out)
            << "capacity " << capacity << " " << from;
        ASSERT_TRUE(Bytes(result.out.begin() + result.returned, result.out.end()) ==
                    Bytes(capacity - result.returned, kGuard))
            << "capacity " << capacity << " " << from;
    }
    if (file) {
        ASSERT_EQ(result.position, static_cast<long>(expected.consumed)) << "capacity " << capacity;
    }
}

// The output size of a whole stream.
unsigned OutputSize(const Bytes& stream) {
    // The limit of 2^30 is far above the largest output built here, about 3 MiB, so it does not
    // affect the result.
    return fixtures::ReferenceLzsDecode(stream, 1u << 30).result;
}

// Holds a function instead of the bytes, so a stream is built when its test runs and not when the
// tests are registered.
struct GeneratedCase {
    const char* name;
    std::function<Bytes()> make;
};

void PrintTo(const GeneratedCase& c, std::ostream* os) { *os << c.name; }

class LzsGeneratedStreamTest : public testing::TestWithParam<GeneratedCase> {};

TEST_P(LzsGeneratedStreamTest, CapacityAtBelowAndAboveTheOutput) {
    const Bytes stream = GetParam().make();
    const unsigned size = OutputSize(stream);
    // Makes sure the write position has gone round the ring at least once, and that size - 1 below
    // cannot wrap.
    ASSERT_GT(size, 4096u);
    CByteStream file(stream);
    // A null FILE* tells DecodeExactly to decode from memory. The cast gives both list elements
    // the same type, which the loop needs to deduce its list.
    for (FILE* from : {static_cast<FILE*>(nullptr), file.get()}) {
        for (const unsigned capacity : {size - 1, size, size + 1, size + 200}) {
            ExpectAsReference(stream, capacity, from);
        }
    }
}

// Covers an end of stream in place of a flag byte, a literal and either half of a match pair. A
// prefix cannot decode to more than the whole stream, so the capacity is never the reason to stop.
TEST_P(LzsGeneratedStreamTest, StreamCutAtEveryLength) {
    const Bytes stream = GetParam().make();
    const unsigned capacity = OutputSize(stream) + 64;
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        ExpectAsReference(Bytes(stream.begin(), stream.begin() + cut), capacity, nullptr);
        if (HasFatalFailure()) return;
    }
}

// Runs the output out at each possible byte, so a match is refused at every amount of room short
// of its length. Capacity 0 and one byte of spare room are included.
TEST_P(LzsGeneratedStreamTest, EveryCapacity) {
    const Bytes stream = GetParam().make();
    const unsigned size = OutputSize(stream);
    CByteStream file(stream);
    for (FILE* from : {static_cast<FILE*>(nullptr), file.get()}) {
        for (unsigned capacity = 0; capacity <= size + 1; ++capacity) {
            ExpectAsReference(stream, capacity, from);
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Generated, LzsGeneratedStreamTest,
    testing::Values(
        GeneratedCase{"EightLiteralGroups", EightLiteralGroups},
        GeneratedCase{"LiteralRuns", LiteralRuns}, GeneratedCase{"FarMatches", FarMatches},
        GeneratedCase{"MidMatches", MidMatches}, GeneratedCase{"NearMatches", NearMatches},
        GeneratedCase{"LongMatches", LongMatches},
        GeneratedCase{"RingDistanceMatches", RingDistanceMatches},
        GeneratedCase{"ZeroRingMatches", ZeroRingMatches},
        GeneratedCase{"WrappingMatches", WrappingMatches},
        GeneratedCase{"MixedItems", [] { return MixedItems(11, kOutputTarget); }},
        GeneratedCase{"EncodedRecords", EncodedRecords}, GeneratedCase{"RandomBytes", RandomBytes}),
    [](const testing::TestParamInfo<GeneratedCase>& info) { return std::string(info.param.name); });

TEST(LzsDecoderTest, OutputOfManyRingTurns) {
    // 3 << 20 is 3145728 bytes, or 768 turns of the ring.
    const Bytes stream = MixedItems(12, 3 << 20);
    const unsigned size = OutputSize(stream);
    CByteStream file(stream);
    for (FILE* from : {static_cast<FILE*>(nullptr), file.get()}) {
        for (const unsigned capacity : {size - 1, size, size + 1}) {
            ExpectAsReference(stream, capacity, from);
        }
    }
}

// Serves zero bytes without end and cannot seek.
ssize_t EndlessZeros(void*, char* buf, size_t size) {
    // Fills whatever size stdio asks for, so the stream never reports an end and only the capacity
    // can stop a decode.
    std::memset(buf, 0, size);
    return static_cast<ssize_t>(size);
}

TEST(LzsDecoderTest, EndlessStreamFailsAtCapacity) {
    // Zero flag bytes and zero pairs: matches of three zero bytes forever.
    FILE* file =
        fopencookie(nullptr, "rb", cookie_io_functions_t{EndlessZeros, nullptr, nullptr, nullptr});
    ASSERT_NE(file, nullptr);
    // The stream is not rewound between rounds and does not need to be: it reads the same from any
    // offset. With capacity 1000, 333 matches fill 999 bytes and the next one does not fit, so the
    // result is 0.
    for (const unsigned capacity : {0u, 1000u, 1u << 20}) {
        Bytes out(capacity);
        EXPECT_EQ(CLzsDecoder().Decode(file, out.data(), capacity), 0u) << capacity;
    }
    std::fclose(file);
}

}  // namespace
