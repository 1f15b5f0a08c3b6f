// CLzsDecoder::Decode beside the plain byte-at-a-time loop, both reading a
// stream of model-like data from a real file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "lzs/LzsDecoder.h"
#include "lzs/LzsEncoder.h"

namespace {

void AppendInt16(std::vector<unsigned char>& data, int value) {
    data.push_back(static_cast<unsigned char>(value & 0xFF));
    data.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// Objects of a vertex grid over a bumpy surface (x, y, z, pad) followed by
// quadrilaterals (four vertex references, a colour from a small palette per
// corner): the same kinds of records and repetition as real model data.
std::vector<unsigned char> ModelLikeData(size_t size) {
    constexpr int kGrid = 24;
    std::mt19937 rng(20261218);
    std::vector<unsigned char> data;
    while (data.size() < size) {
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
    data.resize(size);
    return data;
}

// A few MB of data, encoded once into a temporary file.
struct EncodedFile {
    EncodedFile() : data(ModelLikeData(4 << 20)), file(std::tmpfile()) {
        const std::vector<unsigned char> stream = CLzsEncoder().Encode(data.data(), data.size());
        std::fwrite(stream.data(), 1, stream.size(), file);
        streamSize = stream.size();
    }
    ~EncodedFile() { std::fclose(file); }

    std::vector<unsigned char> data;
    FILE* file;
    size_t streamSize;
};

const EncodedFile& Input() {
    static const EncodedFile input;
    return input;
}

// The plain loop: a locked getc per byte, the ring index taken % 4096, the
// capacity tested before every output byte.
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

template <typename DecodeFunction>
void RunDecode(benchmark::State& state, DecodeFunction decode) {
    const EncodedFile& input = Input();
    const unsigned capacity = static_cast<unsigned>(input.data.size());
    std::vector<unsigned char> out(capacity);
    for (auto _ : state) {
        std::rewind(input.file);
        const unsigned n = decode(input.file, out.data(), capacity);
        if (n != input.data.size()) {
            state.SkipWithError("decoded size differs from the input");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input.data.size()));
    state.counters["ratio"] =
        static_cast<double>(input.data.size()) / static_cast<double>(input.streamSize);
}

void BM_Decode(benchmark::State& state) {
    CLzsDecoder decoder;
    RunDecode(state, [&decoder](FILE* file, unsigned char* out, unsigned capacity) {
        return decoder.Decode(file, out, capacity);
    });
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_TextbookDecode(benchmark::State& state) { RunDecode(state, TextbookDecode); }
BENCHMARK(BM_TextbookDecode)->Unit(benchmark::kMillisecond);

}  // namespace
