// Expands the LZSS stream of an LZS file: 4096-byte ring, zero-filled, first
// write at 4078, matches of 3..18 bytes at absolute ring positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CLzsDecoder {
public:
    virtual ~CLzsDecoder();

    // Expands the size bytes at stream (what follows the 4-byte header) into
    // out, which must not overlap them. Returns the number of bytes written,
    // or 0 when the stream produced nothing or its output would not fit in
    // capacity; nothing is ever written at or past out + capacity, nor past
    // the output. The stream may end anywhere: a half match pair adds nothing.
    unsigned Decode(const unsigned char* stream, size_t size, unsigned char* out,
                    unsigned capacity);

    // The same for the rest of file (positioned after the header), read into
    // memory first, never more of it than a stream whose output fits capacity
    // can hold. Leaves the file at its end, or after a failure just after the
    // item that did not fit (when the file cannot seek: where reading
    // stopped). A read error ends the stream like the end of the file; 0 also
    // when there is no memory to read the stream into.
    unsigned Decode(FILE* file, unsigned char* out, unsigned capacity);
};

// The container rule: a file is an LZS file when its length minus the
// little-endian header value equals 4 (unsigned 32-bit arithmetic).
bool IsLzsContainer(uint32_t fileLength, const unsigned char header[4]);
