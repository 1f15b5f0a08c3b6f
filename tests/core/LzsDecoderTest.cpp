#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lzs/LzsDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kGuard = 0xA5;

// A read-only stream over bytes, as the loader gets from fopen(path, "rb").
class CByteStream {
public:
    explicit CByteStream(const Bytes& bytes) : m_file(std::tmpfile()) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), m_file);
        std::rewind(m_file);
    }
    ~CByteStream() { std::fclose(m_file); }
    CByteStream(const CByteStream&) = delete;
    CByteStream& operator=(const CByteStream&) = delete;

    FILE* get() const { return m_file; }

private:
    FILE* m_file;
};

struct DecodeResult {
    unsigned returned;
    Bytes out;  // the whole buffer: capacity bytes, then one guard byte
};

DecodeResult DecodeFile(FILE* file, unsigned capacity) {
    DecodeResult result{0, Bytes(capacity + 1, kGuard)};
    CLzsDecoder decoder;
    result.returned = decoder.Decode(file, result.out.data(), capacity);
    return result;
}

DecodeResult DecodeBytes(const Bytes& payload, unsigned capacity) {
    CByteStream stream(payload);
    return DecodeFile(stream.get(), capacity);
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct StreamCase {
    const char* name;
    Bytes payload;
    Bytes expected;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class LzsStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(LzsStreamTest, DecodesToExpectedBytes) {
    const StreamCase& c = GetParam();
    constexpr unsigned kCapacity = 256;
    const DecodeResult result = DecodeBytes(c.payload, kCapacity);
    ASSERT_EQ(result.returned, c.expected.size());
    EXPECT_EQ(Bytes(result.out.begin(), result.out.begin() + result.returned), c.expected);
    // Nothing past the output is touched.
    EXPECT_EQ(Bytes(result.out.begin() + result.returned, result.out.end()),
              Bytes(kCapacity + 1 - result.returned, kGuard));
}

// The ring bytes 4078..4095 hold 'a'..'r', position 0 holds 's'; a match at
// 4094 then reads 4094, 4095 and 0 across the end of the ring.
const Bytes kWrappingMatch =
    Concat({{0xFF}, Text("abcdefgh"), {0xFF}, Text("ijklmnop"), {0x07}, Text("qrs"), {0xFE, 0xF0}});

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

struct CapacityCase {
    const char* name;
    Bytes payload;
    unsigned capacity;
    unsigned expected;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class LzsCapacityTest : public testing::TestWithParam<CapacityCase> {};

TEST_P(LzsCapacityTest, NeverWritesAtOrPastCapacity) {
    const CapacityCase& c = GetParam();
    const DecodeResult result = DecodeBytes(c.payload, c.capacity);
    EXPECT_EQ(result.returned, c.expected);
    EXPECT_EQ(result.out[c.capacity], kGuard);
}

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

TEST(LzsDecoderTest, CallsAreIndependent) {
    CLzsDecoder decoder;
    const Bytes fillsRing = {0x01, 0x61, 0xEE, 0xF2};
    // A match at the position the previous call filled with 'a'.
    const Bytes readsRing = {0x00, 0xEE, 0xF2};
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
    EXPECT_EQ(Bytes(second.begin(), second.begin() + 5), Bytes(5, 0x00));
    EXPECT_EQ(again, first);
}

// Serves a fixed number of bytes, then fails every read.
ssize_t ReadThenFail(void* cookie, char* buf, size_t size) {
    Bytes* left = static_cast<Bytes*>(cookie);
    if (left->empty()) return -1;
    const size_t n = std::min(size, left->size());
    std::memcpy(buf, left->data(), n);
    left->erase(left->begin(), left->begin() + n);
    return static_cast<ssize_t>(n);
}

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
        Bytes left = c.before;
        FILE* file = fopencookie(&left, "rb",
                                 cookie_io_functions_t{ReadThenFail, nullptr, nullptr, nullptr});
        ASSERT_NE(file, nullptr);
        const DecodeResult result = DecodeFile(file, 64);
        EXPECT_TRUE(std::ferror(file));
        std::fclose(file);
        ASSERT_EQ(result.returned, c.expected.size());
        EXPECT_EQ(Bytes(result.out.begin(), result.out.begin() + result.returned), c.expected);
    }
}

struct ContainerCase {
    const char* name;
    uint32_t fileLength;
    unsigned char header[4];
    bool expected;
};

void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }

class LzsContainerTest : public testing::TestWithParam<ContainerCase> {};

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
    ASSERT_EQ(std::fread(header, 1, 4, stream.get()), 4u);
    ASSERT_TRUE(IsLzsContainer(static_cast<uint32_t>(c.file.size()), header));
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

}  // namespace
