#include "doc/LzsFile.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/Message.h"
#include "platform/Strings.h"

namespace {

// The buffer is three times the file length; Decode's capacity is unsigned.
constexpr uint64_t kMaxFileLength = UINT_MAX / 3;

struct Payload {
    std::unique_ptr<unsigned char[]> bytes;  // null when it cannot be had or read
    size_t size = 0;
};

// The length bytes after the header, in one read; fewer when the file has
// shrunk since its length was taken.
Payload ReadPayload(FILE* file, size_t length) {
    Payload payload;
    payload.bytes.reset(new (std::nothrow) unsigned char[length]);
    if (!payload.bytes) return payload;
    payload.size = std::fread(payload.bytes.get(), 1, length, file);
    if (std::ferror(file)) payload.bytes.reset();
    return payload;
}

}  // namespace

LzsExpansion ExpandLzsFile(const std::string& path, uint64_t fileLength, CLzsDecoder& decoder,
                           IDocHost& host) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ShowMessage(str::kFileOpenError);
        return LzsExpansion();
    }
    const LzsExpansion result = ExpandLzsStream(file, fileLength, decoder, host);
    std::fclose(file);
    return result;
}

LzsExpansion ExpandLzsStream(FILE* file, uint64_t fileLength, CLzsDecoder& decoder,
                             IDocHost& host) {
    LzsExpansion result;
    unsigned char header[4];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(header, 1, 4, file) != 4 ||
        !IsLzsContainer(static_cast<uint32_t>(fileLength), header)) {
        ShowMessage(str::kNotLzsFile);
        return result;
    }

    // 3 x the length overflows 32 bits from 1.4 GB on: refuse such files, and
    // a buffer or a payload that cannot be had, before decoding anything.
    unsigned char* buffer = nullptr;
    Payload payload;
    if (fileLength <= kMaxFileLength) {
        buffer = static_cast<unsigned char*>(std::malloc(3 * fileLength));
        if (buffer) payload = ReadPayload(file, fileLength - 4);
    }
    if (!payload.bytes) {
        ShowMessage(str::kNoMemoryToExpand);
        std::free(buffer);
        return result;
    }
    const unsigned capacity = static_cast<unsigned>(3 * fileLength);

    host.BeginWaitCursor();
    result.decoded = true;
    result.size = decoder.Decode(payload.bytes.get(), payload.size, buffer, capacity);
    if (result.size == 0) {
        host.EndWaitCursor();
        ShowMessage(str::kLzsException);
        std::free(buffer);
        buffer = nullptr;
    }
    result.data = buffer;
    return result;
}
