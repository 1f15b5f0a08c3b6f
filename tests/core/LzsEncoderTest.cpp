/*
 * Tests CLzsEncoder mainly by round trip: generated data is encoded, decoded again by CLzsDecoder
 * through a temporary file, and compared with the input. Since a poor encoder could still pass
 * that, other tests fix the exact bytes of short runs and set upper limits on stream size.
 * MakeLzsFile is checked for its four-byte length header and against IsLzsContainer. The data
 * makers use fixed seeds and are aimed at particular match distances, run lengths and ring states.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lzs/LzsDecoder.h"
#include "lzs/LzsEncoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Decodes stream through a real FILE*, with exactly capacity bytes of room.
unsigned DecodeStream(const Bytes& stream, unsigned capacity, Bytes* out) {
    FILE* file = std::tmpfile();
    if (!stream.empty()) std::fwrite(stream.data(), 1, stream.size(), file);
    std::rewind(file);
    // Sized to the capacity with no spare byte, so the round-trip test can ask for an exact fit.
    // out is replaced on every call.
    out->assign(capacity, 0);
    const unsigned n = CLzsDecoder().Decode(file, out->data(), capacity);
    std::fclose(file);
    return n;
}

Bytes Encode(const Bytes& data) { return CLzsEncoder().Encode(data.data(), data.size()); }

// alphabet must be 1..256: 0 would wrap in the subtraction, and larger values would be cut to a
// byte. A small alphabet yields many matches, while 256 yields almost none.
Bytes RandomBytes(size_t size, unsigned alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
    Bytes data(size);
    for (unsigned char& c : data) c = static_cast<unsigned char>(pick(rng));
    return data;
}

Bytes Repeated(const Bytes& block, size_t times) {
    Bytes data;
    for (size_t i = 0; i < times; ++i) data.insert(data.end(), block.begin(), block.end());
    return data;
}

Bytes Sentences(size_t size) {
    static const char* const kWords[] = {"the ", "model ", "turns ",  "slowly ", "under ",
                                         "a ",   "grey ",  "light, ", "and ",    "stops. "};
    std::mt19937 rng(7);
    Bytes data;
    while (data.size() < size) {
        const std::string word = kWords[rng() % 10];
        data.insert(data.end(), word.begin(), word.end());
    }
    // The loop stops at or just past size, so the last word may be cut short here.
    data.resize(size);
    return data;
}

// Runs of each period from 1 to 40, then runs of every byte value.
Bytes Periods() {
    Bytes data;
    for (unsigned period = 1; period <= 40; ++period) {
        // Fifty repeats of the values period to 2 * period - 1. Period 3 gives 3, 4, 5 over and
        // over for 150 bytes, so its matches lie 3 bytes back and overlap their own output.
        for (unsigned i = 0; i < 50 * period; ++i)
            data.push_back(static_cast<unsigned char>(i % period + period));
    }
    // Run lengths go from 1 to 20 and start again, which covers runs below the shortest match of 3
    // and above the longest of 18. Value 2 appears 3 times, value 19 appears 20 times.
    for (unsigned value = 0; value < 256; ++value)
        data.insert(data.end(), value % 20 + 1, static_cast<unsigned char>(value));
    return data;
}

// Records like the model data: int16 coordinates that drift, a colour word.
Bytes Records(size_t count) {
    std::mt19937 rng(11);
    Bytes data;
    int x = 0;
    for (size_t i = 0; i < count; ++i) {
        x += static_cast<int>(rng() % 64) - 32;
        const int16_t fields[4] = {static_cast<int16_t>(x), static_cast<int16_t>(i % 512), 0,
                                   static_cast<int16_t>(0x7F00 | (rng() % 4))};
        const unsigned char* p = reinterpret_cast<const unsigned char*>(fields);
        data.insert(data.end(), p, p + sizeof fields);
    }
    return data;
}

struct RoundTripCase {
    const char* name;
    std::function<Bytes()> make;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class LzsRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// The input must not be empty, because size - 1 would wrap to the largest unsigned value.
TEST_P(LzsRoundTripTest, DecodesToTheInput) {
    const Bytes data = GetParam().make();
    const Bytes stream = Encode(data);
    const unsigned size = static_cast<unsigned>(data.size());
    Bytes out;
    ASSERT_EQ(DecodeStream(stream, size, &out), size);
    EXPECT_TRUE(out == data);
    // The output fills the buffer exactly: one byte less is too little.
    EXPECT_EQ(DecodeStream(stream, size - 1, &out), 0u);
}

// A block of 4096 repeats at exactly the ring's size, the greatest distance a match can reach.
// With 4097, the byte wanted from the previous copy has just been overwritten, so an encoder that
// looks back one byte too far produces wrong output.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzsRoundTripTest,
    testing::Values(RoundTripCase{"Zeros", [] { return Bytes(100000, 0); }},
                    RoundTripCase{"OneByteRun", [] { return Bytes(50000, 'A'); }},
                    RoundTripCase{"RandomBytes", [] { return RandomBytes(300000, 256, 1); }},
                    RoundTripCase{"TwoSymbols", [] { return RandomBytes(200000, 2, 2); }},
                    RoundTripCase{"Text", [] { return Sentences(200000); }},
                    RoundTripCase{"Periods", [] { return Periods(); }},
                    RoundTripCase{"Records", [] { return Records(40000); }},
                    RoundTripCase{"RepeatAtRingDistance",
                                  [] { return Repeated(RandomBytes(4096, 256, 3), 3); }},
                    RoundTripCase{"RepeatBeyondRing",
                                  [] { return Repeated(RandomBytes(4097, 256, 4), 3); }},
                    RoundTripCase{"ZerosAfterRingIsFull",
                                  [] {
                                      // 5000 random bytes overwrite the whole ring, so the zero
                                      // run that follows cannot rely on the zeros the ring started
                                      // with.
                                      Bytes data = RandomBytes(5000, 256, 5);
                                      data.insert(data.end(), 5000, 0);
                                      return data;
                                  }}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST(LzsEncoderTest, RoundTripsEveryLengthUpTo300) {
    // Runs, text and random bytes, so every short length meets each kind of item.
    Bytes mixed(40, 0);
    const Bytes text = Sentences(120);
    mixed.insert(mixed.end(), text.begin(), text.end());
    const Bytes noise = RandomBytes(80, 256, 6);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 60, 'z');
    ASSERT_EQ(mixed.size(), 300u);

    for (size_t size = 0; size <= mixed.size(); ++size) {
        const Bytes data(mixed.begin(), mixed.begin() + size);
        const Bytes stream = Encode(data);
        Bytes out;
        // The 16 spare bytes let a stream that decodes to slightly too much show its real count,
        // where an exact capacity would report 0.
        const unsigned capacity = static_cast<unsigned>(size) + 16;
        ASSERT_EQ(DecodeStream(stream, capacity, &out), size) << "length " << size;
        EXPECT_TRUE(Bytes(out.begin(), out.begin() + size) == data) << "length " << size;
    }
}

// No items means no flag byte either. The file is then just its header, with a length of 0, which
// fits the container rule: 4 - 4 = 0.
TEST(LzsEncoderTest, EmptyInputGivesEmptyStream) {
    EXPECT_TRUE(Encode(Bytes{}).empty());
    EXPECT_EQ(MakeLzsFile(nullptr, 0), (Bytes{0x00, 0x00, 0x00, 0x00}));
}

TEST(LzsEncoderTest, RunBecomesLiteralAndOverlappingMatch) {
    // A literal at 4078, then a match one behind the write position.
    EXPECT_EQ(Encode(Bytes(6, 'a')), (Bytes{0x01, 0x61, 0xEE, 0xF2}));
    // One literal plus the longest match, 18, makes 19. The low nibble 0xF is 18 - 3.
    EXPECT_EQ(Encode(Bytes(19, 'a')), (Bytes{0x01, 0x61, 0xEE, 0xFF}));
}

TEST(LzsEncoderTest, InitialZeroRingServesAsDictionary) {
    // One flag byte and one match of 18 zeros.
    EXPECT_EQ(Encode(Bytes(18, 0)).size(), 3u);
}

struct SizeCase {
    const char* name;
    std::function<Bytes()> make;
    size_t maxStreamSize;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class LzsCompressionTest : public testing::TestWithParam<SizeCase> {};

// A round trip cannot tell whether matches were missed, as literals alone also decode correctly.
// The limit on size is what shows that they were found.
TEST_P(LzsCompressionTest, FindsTheMatches) {
    EXPECT_LE(Encode(GetParam().make()).size(), GetParam().maxStreamSize);
}

// For the repeated block, 4096 literals, 456 matches of two bytes for the other 8192 bytes, and
// 569 flag bytes come to 5577, which leaves a little slack below 5800. In the 'A' run the extra
// byte is the first literal, needed because the ring holds no 'A' yet.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzsCompressionTest,
    testing::Values(
        // 5556 matches of up to 18 bytes, two bytes each, plus 695 flag bytes.
        SizeCase{"Zeros", [] { return Bytes(100000, 0); }, 5556 * 2 + 695},
        SizeCase{"OneByteRun", [] { return Bytes(100000, 'A'); }, 5556 * 2 + 695 + 1},
        // The second and third copies are 4096 bytes back: about 228 full matches each.
        SizeCase{"RepeatAtRingDistance", [] { return Repeated(RandomBytes(4096, 256, 3), 3); },
                 5800},
        SizeCase{"Text", [] { return Sentences(100000); }, 40000}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(LzsEncoderTest, FileIsLengthHeaderThenStream) {
    const Bytes data = Sentences(5000);
    const Bytes stream = Encode(data);
    const Bytes file = MakeLzsFile(data.data(), data.size());
    // Comes first because the slices below assume at least four bytes.
    ASSERT_EQ(file.size(), stream.size() + 4);
    // The header counts the stream without its own four bytes, lowest byte first. That is the same
    // number IsLzsContainer expects from the file's size minus 4.
    const uint32_t length = static_cast<uint32_t>(stream.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4),
              (Bytes{static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                     static_cast<unsigned char>(length >> 16),
                     static_cast<unsigned char>(length >> 24)}));
    EXPECT_EQ(Bytes(file.begin() + 4, file.end()), stream);
    EXPECT_TRUE(IsLzsContainer(static_cast<uint32_t>(file.size()), file.data()));
}

}  // namespace
