#include "lzs/LzsDecoder.h"

#include <cstring>

#include "lzs/LzsFormat.h"

namespace {
using namespace lzs;
constexpr uint32_t kHeaderSize = 4;

// Copies length bytes from src to out and to ringDest, for N <= length <= 2N,
// as two chunks of N bytes that may overlap each other. src must not overlap
// either destination.
template <unsigned N>
inline void CopyChunks(unsigned char* out, unsigned char* ringDest, const unsigned char* src,
                       unsigned length) {
    unsigned char head[N];
    unsigned char tail[N];
    std::memcpy(head, src, N);
    std::memcpy(tail, src + length - N, N);
    std::memcpy(out, head, N);
    std::memcpy(out + length - N, tail, N);
    std::memcpy(ringDest, head, N);
    std::memcpy(ringDest + length - N, tail, N);
}

// Copies a match of 3..18 bytes from src to out and to ringDest.
inline void CopyMatch(unsigned char* out, unsigned char* ringDest, const unsigned char* src,
                      unsigned length) {
    if (length <= 4) {
        CopyChunks<2>(out, ringDest, src, length);
    } else if (length <= 8) {
        CopyChunks<4>(out, ringDest, src, length);
    } else if (length <= 16) {
        CopyChunks<8>(out, ringDest, src, length);
    } else {
        CopyChunks<16>(out, ringDest, src, length);
    }
}
}  // namespace

CLzsDecoder::~CLzsDecoder() = default;

unsigned CLzsDecoder::Decode(FILE* file, unsigned char* out, unsigned capacity) {
    unsigned char ring[kRingSize];
    std::memset(ring, 0, sizeof ring);
    unsigned r = kFirstWrite;
    unsigned n = 0;
    unsigned flags = 0;  // flag byte in bits 0..7, a 1 in bits 8..15 for each flag left

    // One lock for the whole call instead of one per getc.
    flockfile(file);
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            const int c = getc_unlocked(file);
            if (c == EOF) break;
            flags = static_cast<unsigned>(c) | 0xFF00;
        }
        if (flags & 1) {
            const int c = getc_unlocked(file);
            if (c == EOF) break;
            if (n == capacity) {
                n = 0;
                break;
            }
            out[n++] = ring[r] = static_cast<unsigned char>(c);
            r = (r + 1) & kRingMask;
            continue;
        }
        const int b1 = getc_unlocked(file);
        if (b1 == EOF) break;
        const int b2 = getc_unlocked(file);
        if (b2 == EOF) break;
        const unsigned position =
            static_cast<unsigned>(b1) | (static_cast<unsigned>(b2 & 0xF0) << 4);
        const unsigned length = static_cast<unsigned>(b2 & 0x0F) + kMinMatch;
        // The whole match is tested at once: if any of its bytes would not fit,
        // the call fails at that byte, and nothing past capacity is written.
        if (capacity - n < length) {
            n = 0;
            break;
        }
        unsigned char* dest = out + n;
        n += length;
        const bool apart = position + length <= r || r + length <= position;
        if (apart && position + length <= kRingSize && r + length <= kRingSize) {
            // Source and destination are contiguous and disjoint in the ring.
            CopyMatch(dest, ring + r, ring + position, length);
            r = (r + length) & kRingMask;
        } else {
            // Wraps around the ring or reads the bytes it is writing.
            for (unsigned k = 0; k < length; ++k) {
                const unsigned char c = ring[(position + k) & kRingMask];
                dest[k] = ring[r] = c;
                r = (r + 1) & kRingMask;
            }
        }
    }
    funlockfile(file);
    return n;
}

bool IsLzsContainer(uint32_t fileLength, const unsigned char header[4]) {
    if (fileLength < kHeaderSize) return false;
    const uint32_t payloadLength =
        static_cast<uint32_t>(header[0]) | (static_cast<uint32_t>(header[1]) << 8) |
        (static_cast<uint32_t>(header[2]) << 16) | (static_cast<uint32_t>(header[3]) << 24);
    return fileLength - payloadLength == kHeaderSize;
}
