/*
 * Expands flag-driven literals and ring copies into a byte vector until the stream ends or the
 * capacity is reached.
 */
#include "support/ReferenceDecoder.h"

namespace fixtures {

ReferenceDecode ReferenceLzsDecode(const unsigned char* stream, size_t size, unsigned capacity) {
    ReferenceDecode decode;
    size_t next = 0;
    auto read = [&](unsigned* byte) {
        if (next == size) return false;
        *byte = stream[next++];
        return true;
    };
    unsigned char ring[4096] = {};
    unsigned r = 4078;
    auto put = [&](unsigned char c) {
        if (decode.out.size() == capacity) return false;
        decode.out.push_back(c);
        ring[r] = c;
        r = (r + 1) % 4096;
        return true;
    };

    unsigned flags = 0;
    for (;;) {
        flags >>= 1;
        // The 0xFF00 marker counts the flags: after eight shifts bit 8 is clear and the next flag
        // byte is read.
        if ((flags & 0x100) == 0) {
            unsigned c;
            if (!read(&c)) break;
            flags = c | 0xFF00;
        }
        if (flags & 1) {
            unsigned c;
            if (!read(&c)) break;
            if (!put(static_cast<unsigned char>(c))) {
                // The byte that did not fit is already counted in consumed, while result stays 0.
                decode.consumed = next;
                return decode;
            }
        } else {
            unsigned b1, b2;
            if (!read(&b1) || !read(&b2)) break;
            // Bytes 0xEE 0xF0 give position 0xFEE = 4078 and length 3.
            const unsigned position = b1 | (b2 >> 4) << 8;
            const unsigned length = (b2 & 0x0F) + 3;
            for (unsigned k = 0; k < length; ++k) {
                // Reading after each write lets a copy overlap itself: starting one behind r, it
                // repeats the last byte.
                if (!put(ring[(position + k) % 4096])) {
                    decode.consumed = next;
                    return decode;
                }
            }
        }
    }
    decode.result = static_cast<unsigned>(decode.out.size());
    decode.consumed = next;
    return decode;
}

}  // namespace fixtures
