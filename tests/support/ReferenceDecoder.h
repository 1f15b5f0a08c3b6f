// The LZSS stream decoded the plain way, to check CLzsDecoder against: one
// byte at a time through a 4096-byte ring that starts all zero, first write at
// 4078, the capacity tested before every output byte.
#pragma once

#include <cstddef>
#include <vector>

namespace fixtures {

struct ReferenceDecode {
    unsigned result = 0;             // the bytes written, 0 on failure
    size_t consumed = 0;             // stream bytes read when decoding stopped
    std::vector<unsigned char> out;  // every byte written, also on failure
};

ReferenceDecode ReferenceLzsDecode(const unsigned char* stream, size_t size, unsigned capacity);
inline ReferenceDecode ReferenceLzsDecode(const std::vector<unsigned char>& stream,
                                          unsigned capacity) {
    return ReferenceLzsDecode(stream.data(), stream.size(), capacity);
}

}  // namespace fixtures
