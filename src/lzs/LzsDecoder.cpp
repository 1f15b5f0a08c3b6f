#include "lzs/LzsDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "lzs/LzsFormat.h"

namespace {
using namespace lzs;
constexpr uint32_t kHeaderSize = 4;

// Output byte i is stored at ring position (4078 + i) % 4096, so the ring
// always holds the last 4096 output bytes, with zeros before the first one.
// Matches are therefore copied from the output itself: a match at ring
// position p, written at output index n, starts distance bytes back (1..4096),
// where an index below 0 reads zero.
size_t MatchDistance(size_t n, unsigned position) {
    return ((kFirstWrite + n - position - 1) & kRingMask) + 1;
}

// Where decoding stopped: the result, and the stream bytes read by then.
struct DecodeStop {
    unsigned written;
    size_t consumed;
};

// The fast loop decodes whole groups (a flag byte and up to 16 item bytes)
// without checking each read and write, while kFastInput stream bytes and
// kFastRoom output bytes are left. It copies in 8-byte steps, literals from
// the stream, matches from the output, and may write up to kSpill bytes past
// the item it decodes. The items that follow overwrite those bytes: at least
// kTrail stream bytes follow every group it decodes, and any kTrail stream
// bytes give at least 27 output bytes (at most 4 of them are flag bytes and
// one half a match pair). When the output overflows instead, nothing written
// counts.
constexpr size_t kMaxGroupInput = 1 + 8 * 2;
constexpr size_t kTrail = 32;
constexpr size_t kFastInput = kMaxGroupInput + kTrail;
constexpr unsigned kSpill = 16;
constexpr size_t kFastRoom = 8 * kMaxMatch + kSpill;

// One byte at a time, exactly length bytes.
void CopyMatchExactly(unsigned char* out, size_t n, size_t distance, unsigned length) {
    for (const size_t end = n + length; n < end; ++n)
        out[n] = n >= distance ? out[n - distance] : 0;
}

// distance >= 8: 8-byte steps, each reading bytes written before it.
// Spills up to 13 bytes.
inline void CopyFarMatch(unsigned char* dest, size_t distance, unsigned length) {
    const unsigned char* src = dest - distance;
    std::memcpy(dest, src, 8);
    std::memcpy(dest + 8, src + 8, 8);
    if (length > 16) std::memcpy(dest + 16, src + 16, 8);
}

// distance 1..7: the first 8 bytes one at a time, then 8-byte steps from a
// whole number of periods back, at least 8 bytes. Spills up to 7 bytes.
inline void CopyNearMatch(unsigned char* dest, size_t distance, unsigned length) {
    static constexpr unsigned char kStep[8] = {0, 8, 8, 9, 8, 10, 12, 14};
    const unsigned char* src = dest - distance;
    for (unsigned k = 0; k < 8; ++k) dest[k] = src[k];
    const size_t step = kStep[distance];
    for (unsigned k = 8; k < length; k += 8) std::memcpy(dest + k, dest + k - step, 8);
}

DecodeStop DecodeStream(const unsigned char* stream, size_t size, unsigned char* out,
                        unsigned capacity) {
    const unsigned char* in = stream;
    const unsigned char* const end = stream + size;
    size_t n = 0;

    while (static_cast<size_t>(end - in) >= kFastInput && capacity - n >= kFastRoom) {
        unsigned flags = *in++;
        if (flags == 0xFF) {  // eight literals, the usual group of little-compressed data
            std::memcpy(out + n, in, 8);
            in += 8;
            n += 8;
            continue;
        }
        for (unsigned left = 8; left != 0;) {
            if (flags & 1) {
                // The bits above the left ones are 0: the run ends in the group.
                const unsigned run = __builtin_ctz(~flags);
                std::memcpy(out + n, in, 8);
                in += run;
                n += run;
                flags >>= run;
                left -= run;
                continue;
            }
            const unsigned position = in[0] | (in[1] & 0xF0u) << 4;
            const unsigned length = (in[1] & 0x0Fu) + kMinMatch;
            in += 2;
            const size_t distance = MatchDistance(n, position);
            if (distance > n) {
                CopyMatchExactly(out, n, distance, length);  // reads the initial zeros
            } else if (distance >= 8) {
                CopyFarMatch(out + n, distance, length);
            } else {
                CopyNearMatch(out + n, distance, length);
            }
            n += length;
            flags >>= 1;
            --left;
        }
    }

    // Item by item to the end, each read and each write checked.
    unsigned flags = 0;  // flag byte in bits 0..7, a 1 in bits 8..15 for each flag left
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == end) break;
            flags = *in++ | 0xFF00u;
        }
        if (flags & 1) {
            if (in == end) break;
            if (n == capacity) return {0, static_cast<size_t>(in + 1 - stream)};
            out[n++] = *in++;
            continue;
        }
        if (end - in < 2) break;
        const unsigned position = in[0] | (in[1] & 0xF0u) << 4;
        const unsigned length = (in[1] & 0x0Fu) + kMinMatch;
        in += 2;
        // The whole match is tested at once: if any of its bytes would not
        // fit, the decode fails at that byte, and nothing past capacity is
        // written.
        if (capacity - n < length) return {0, static_cast<size_t>(in - stream)};
        CopyMatchExactly(out, n, MatchDistance(n, position), length);
        n += length;
    }
    return {static_cast<unsigned>(n), size};
}

// The rest of file, up to limit bytes.
std::vector<unsigned char> ReadUpTo(FILE* file, uint64_t limit) {
    constexpr size_t kFirstChunk = 64 << 10;
    std::vector<unsigned char> bytes;
    while (bytes.size() < limit) {
        const size_t have = bytes.size();
        const size_t chunk =
            static_cast<size_t>(std::min<uint64_t>(limit - have, std::max(have, kFirstChunk)));
        bytes.resize(have + chunk);
        const size_t got = std::fread(bytes.data() + have, 1, chunk, file);
        bytes.resize(have + got);
        if (got < chunk) break;
    }
    return bytes;
}
}  // namespace

CLzsDecoder::~CLzsDecoder() = default;

unsigned CLzsDecoder::Decode(const unsigned char* stream, size_t size, unsigned char* out,
                             unsigned capacity) {
    return DecodeStream(stream, size, out, capacity).written;
}

unsigned CLzsDecoder::Decode(FILE* file, unsigned char* out, unsigned capacity) {
    // A stream whose output fits capacity has at most 9 bytes for each 8 output
    // bytes, then a flag byte and half a match pair: one byte more than that
    // already shows that its output would not fit.
    const uint64_t limit = uint64_t(capacity) + capacity / 8 + 4;
    const long start = std::ftell(file);
    std::vector<unsigned char> stream;
    try {
        stream = ReadUpTo(file, limit);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const DecodeStop stop = DecodeStream(stream.data(), stream.size(), out, capacity);
    if (stop.consumed < stream.size() && start >= 0) {
        std::fseek(file, start + static_cast<long>(stop.consumed), SEEK_SET);
    }
    return stop.written;
}

bool IsLzsContainer(uint32_t fileLength, const unsigned char header[4]) {
    if (fileLength < kHeaderSize) return false;
    const uint32_t payloadLength =
        static_cast<uint32_t>(header[0]) | (static_cast<uint32_t>(header[1]) << 8) |
        (static_cast<uint32_t>(header[2]) << 16) | (static_cast<uint32_t>(header[3]) << 24);
    return fileLength - payloadLength == kHeaderSize;
}
