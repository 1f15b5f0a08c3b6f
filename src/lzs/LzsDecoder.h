// Expands the LZSS stream of an LZS file: 4096-byte ring, zero-filled, first
// write at 4078, matches of 3..18 bytes at absolute ring positions.
#pragma once

#include <cstdint>
#include <cstdio>

class CLzsDecoder {
public:
    virtual ~CLzsDecoder();

    // Reads the stream from file (positioned after the 4-byte header) to its
    // end and writes the output to out. Returns the number of bytes written,
    // or 0 when the stream produced nothing or would not fit in capacity.
    unsigned Decode(FILE* file, unsigned char* out, unsigned capacity);
};

// The container rule: a file is an LZS file when its length minus the
// little-endian header value equals 4 (unsigned 32-bit arithmetic).
bool IsLzsContainer(uint32_t fileLength, const unsigned char header[4]);
