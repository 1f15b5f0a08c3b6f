// The LZSS decoder on three kinds of data (model-like, mostly literals, long
// matches), beside the textbook byte-at-a-time expander and memcpy of the
// same output; and the load step's whole expansion of an LZS file in /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "doc/LzsFile.h"
#include "export/OutputFile.h"
#include "lzs/LzsDecoder.h"
#include "lzs/LzsEncoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kDataSize = 4 << 20;

void AppendInt16(Bytes& data, int value) {
    data.push_back(static_cast<unsigned char>(value & 0xFF));
    data.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// Objects of a vertex grid over a bumpy surface (x, y, z, pad) followed by
// quadrilaterals (four vertex references, a colour from a small palette per
// corner): the same kinds of records and repetition as real model data.
Bytes ModelLikeData() {
    constexpr int kGrid = 24;
    std::mt19937 rng(20261218);
    Bytes data;
    while (data.size() < kDataSize) {
        const int scale = 16 + static_cast<int>(rng() % 48);
        for (int row = 0; row < kGrid; ++row) {
            for (int column = 0; column < kGrid; ++column) {
                AppendInt16(data, (column - kGrid / 2) * scale);
                AppendInt16(data, (row - kGrid / 2) * scale);
                AppendInt16(data, (row * column) % 97 + static_cast<int>(rng() % 4));
                AppendInt16(data, 0);
            }
        }
        for (int row = 0; row + 1 < kGrid; ++row) {
            for (int column = 0; column + 1 < kGrid; ++column) {
                const int corner = row * kGrid + column;
                for (const int vertex : {corner, corner + 1, corner + kGrid + 1, corner + kGrid}) {
                    AppendInt16(data, vertex * 8);
                }
                const uint32_t colour = 0x00404040u | (rng() % 2) << 22 | (rng() % 2) << 14;
                for (int k = 0; k < 4; ++k) {
                    AppendInt16(data, static_cast<int>(colour & 0xFFFF));
                    AppendInt16(data, static_cast<int>(colour >> 16));
                }
            }
        }
    }
    data.resize(kDataSize);
    return data;
}

// Noise with a few bytes repeated from the last 4 KiB now and then, like
// image data: encodes mostly to literals (ratio about 1.06).
Bytes LiteralHeavyData() {
    std::mt19937 rng(1);
    Bytes data;
    while (data.size() < kDataSize) {
        if (data.size() > 4096 && rng() % 20 == 0) {
            const size_t from = data.size() - 1 - rng() % 4000;
            for (int k = 0; k < 6; ++k) data.push_back(data[from + k]);
        } else {
            data.push_back(static_cast<unsigned char>(rng()));
        }
    }
    data.resize(kDataSize);
    return data;
}

// A block of 1536 bytes repeated, a few of its bytes changed at each turn:
// encodes mostly to matches of the longest length (ratio about 6.7).
Bytes MatchHeavyData() {
    constexpr size_t kBlock = 1536;
    constexpr size_t kChangeEvery = 64;
    std::mt19937 rng(2);
    Bytes block(kBlock);
    for (unsigned char& c : block) c = static_cast<unsigned char>(rng());
    Bytes data;
    while (data.size() < kDataSize) {
        data.insert(data.end(), block.begin(), block.end());
        for (size_t i = 0; i < kBlock; i += kChangeEvery)
            block[i + rng() % kChangeEvery] = static_cast<unsigned char>(rng());
    }
    data.resize(kDataSize);
    return data;
}

// The data, its stream, and its LZS file in /tmp (removed at exit).
struct Encoded {
    explicit Encoded(Bytes input, const char* name)
        : data(std::move(input)),
          stream(CLzsEncoder().Encode(data.data(), data.size())),
          path("/tmp/kavo-bench-" + std::to_string(getpid()) + "-" + name + ".LZS") {
        const Bytes file = MakeLzsFile(data.data(), data.size());
        QString reason;
        if (!WriteWholeFile(QString::fromStdString(path),
                            reinterpret_cast<const char*>(file.data()),
                            static_cast<qint64>(file.size()), &reason)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), reason.toLocal8Bit().constData());
            std::exit(1);
        }
    }
    ~Encoded() { std::remove(path.c_str()); }

    uint64_t FileLength() const { return 4 + stream.size(); }
    double Ratio() const { return static_cast<double>(data.size()) / stream.size(); }

    Bytes data;
    Bytes stream;
    std::string path;
};

const Encoded& ModelLike() {
    static const Encoded input(ModelLikeData(), "model_like");
    return input;
}
const Encoded& LiteralHeavy() {
    static const Encoded input(LiteralHeavyData(), "literal_heavy");
    return input;
}
const Encoded& MatchHeavy() {
    static const Encoded input(MatchHeavyData(), "match_heavy");
    return input;
}
using Input = const Encoded& (*)();

// The textbook expander: a locked getc per byte, the ring index taken % 4096,
// the capacity tested before every output byte.
unsigned TextbookDecode(FILE* file, unsigned char* out, unsigned capacity) {
    unsigned char ring[4096] = {};
    int r = 4078;
    unsigned flags = 0;
    unsigned n = 0;
    for (;;) {
        int c;
        if (((flags >>= 1) & 0x100) == 0) {
            if ((c = getc(file)) == EOF) break;
            flags = static_cast<unsigned>(c) | 0xFF00;
        }
        if (flags & 1) {
            if ((c = getc(file)) == EOF) break;
            if (n == capacity) return 0;
            out[n++] = static_cast<unsigned char>(c);
            ring[r++] = static_cast<unsigned char>(c);
            r %= 4096;
        } else {
            int i, j;
            if ((i = getc(file)) == EOF) break;
            if ((j = getc(file)) == EOF) break;
            i |= (j & 0xF0) << 4;
            j = (j & 0x0F) + 2;
            for (int k = 0; k <= j; ++k) {
                c = ring[(i + k) % 4096];
                if (n == capacity) return 0;
                out[n++] = static_cast<unsigned char>(c);
                ring[r++] = static_cast<unsigned char>(c);
                r %= 4096;
            }
        }
    }
    return n;
}

// Output bytes per second, and the compression ratio of the data.
void Report(benchmark::State& state, const Encoded& input) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input.data.size()));
    state.counters["ratio"] = input.Ratio();
}

// Runs decode(file, out, capacity) on the stream of the input's file, with
// room for exactly the output.
template <typename DecodeFunction>
void RunFileDecode(benchmark::State& state, const Encoded& input, DecodeFunction decode) {
    const unsigned capacity = static_cast<unsigned>(input.data.size());
    Bytes out(capacity);
    FILE* file = std::fopen(input.path.c_str(), "rb");
    for (auto _ : state) {
        std::fseek(file, 4, SEEK_SET);
        if (decode(file, out.data(), capacity) != capacity) {
            state.SkipWithError("decoded size differs from the input");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    std::fclose(file);
    Report(state, input);
}

void BM_Decode(benchmark::State& state, Input input) {
    const Encoded& encoded = input();
    const unsigned capacity = static_cast<unsigned>(encoded.data.size());
    Bytes out(capacity);
    CLzsDecoder decoder;
    for (auto _ : state) {
        if (decoder.Decode(encoded.stream.data(), encoded.stream.size(), out.data(), capacity) !=
            capacity) {
            state.SkipWithError("decoded size differs from the input");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state, encoded);
}

// The FILE* overload: the stream read into memory first.
void BM_DecodeFile(benchmark::State& state, Input input) {
    CLzsDecoder decoder;
    RunFileDecode(state, input(), [&decoder](FILE* file, unsigned char* out, unsigned capacity) {
        return decoder.Decode(file, out, capacity);
    });
}

void BM_TextbookDecode(benchmark::State& state, Input input) {
    RunFileDecode(state, input(), TextbookDecode);
}

// Memory speed: a copy of the output's size.
void BM_Memcpy(benchmark::State& state, Input input) {
    const Encoded& encoded = input();
    Bytes out(encoded.data.size());
    for (auto _ : state) {
        std::memcpy(out.data(), encoded.data.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state, encoded);
}

class NoCursorHost : public IDocHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool GetTempPath(std::string& path) override {
        path = "/tmp";
        return true;
    }
};

// The load step up to the parser: open, container rule, 3 x length buffer,
// expansion.
void BM_ExpandLzsFile(benchmark::State& state, Input input) {
    const Encoded& encoded = input();
    CLzsDecoder decoder;
    NoCursorHost host;
    for (auto _ : state) {
        const LzsExpansion expansion =
            ExpandLzsFile(encoded.path, encoded.FileLength(), decoder, host);
        if (expansion.size != encoded.data.size()) {
            state.SkipWithError("expanded size differs from the input");
            break;
        }
        benchmark::DoNotOptimize(expansion.data);
        std::free(expansion.data);
    }
    Report(state, encoded);
}

// The same steps with the textbook expander reading the open FILE*.
void BM_ExpandWithTextbook(benchmark::State& state, Input input) {
    const Encoded& encoded = input();
    const uint64_t length = encoded.FileLength();
    for (auto _ : state) {
        FILE* file = std::fopen(encoded.path.c_str(), "rb");
        unsigned char header[4];
        unsigned char* buffer = nullptr;
        unsigned n = 0;
        if (file && std::fread(header, 1, 4, file) == 4 &&
            IsLzsContainer(static_cast<uint32_t>(length), header)) {
            buffer = static_cast<unsigned char*>(std::malloc(3 * length));
            if (buffer) n = TextbookDecode(file, buffer, static_cast<unsigned>(3 * length));
        }
        if (file) std::fclose(file);
        if (n != encoded.data.size()) {
            std::free(buffer);
            state.SkipWithError("expanded size differs from the input");
            break;
        }
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
    Report(state, encoded);
}

BENCHMARK_CAPTURE(BM_Decode, model_like, ModelLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, literal_heavy, LiteralHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, match_heavy, MatchHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFile, model_like, ModelLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFile, literal_heavy, LiteralHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeFile, match_heavy, MatchHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextbookDecode, model_like, ModelLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextbookDecode, literal_heavy, LiteralHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextbookDecode, match_heavy, MatchHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, model_like, ModelLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, literal_heavy, LiteralHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, match_heavy, MatchHeavy)->Unit(benchmark::kMillisecond);

// Match-heavy data expands beyond 3 x its file length: the load step refuses it.
BENCHMARK_CAPTURE(BM_ExpandLzsFile, model_like, ModelLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandLzsFile, literal_heavy, LiteralHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandWithTextbook, model_like, ModelLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExpandWithTextbook, literal_heavy, LiteralHeavy)
    ->Unit(benchmark::kMillisecond);

}  // namespace
