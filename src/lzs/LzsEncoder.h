// Writes the LZSS stream that CLzsDecoder reads: 4096-byte ring, zero-filled,
// first write at 4078, matches of 3..18 bytes at absolute ring positions.
#pragma once

#include <cstddef>
#include <vector>

class CLzsEncoder {
public:
    // Compresses size bytes at data (less than 2 GiB) into a stream, without
    // the 4-byte header.
    std::vector<unsigned char> Encode(const unsigned char* data, size_t size) const;
};

// A whole LZS file: the little-endian payload length, then the stream.
std::vector<unsigned char> MakeLzsFile(const unsigned char* data, size_t size);
