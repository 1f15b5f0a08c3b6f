// Reading an LZS file into memory: the part of the document's load step
// before the parser, shared with kavo-tool's unpack.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "lzs/LzsDecoder.h"
#include "platform/Host.h"

struct LzsExpansion {
    bool decoded = false;           // false: stopped before decoding
    unsigned char* data = nullptr;  // malloc'd expanded bytes; null when Decode failed
    unsigned size = 0;              // number of expanded bytes
};

// Opens path ("rb"), applies the container rule against fileLength (as a
// 32-bit value), allocates 3 x fileLength bytes, reads the payload into
// memory in one go and expands it into them, the busy cursor on from just
// before Decode. Shows the load step's message at each failure; the file is
// closed on every path.
// When data is returned the busy cursor is still on: the caller switches it
// off once done with the data, and frees the data.
LzsExpansion ExpandLzsFile(const std::string& path, uint64_t fileLength, CLzsDecoder& decoder,
                           IDocHost& host);

// The same steps on a file already open ("rb"), which the caller closes.
LzsExpansion ExpandLzsStream(FILE* file, uint64_t fileLength, CLzsDecoder& decoder, IDocHost& host);
